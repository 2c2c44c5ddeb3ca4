#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

// A one-thread HTTP server on 127.0.0.1 for the version-check tests. It serves connections one
// after another until it is destroyed; every wait is a short poll that checks for the stop, so
// the destructor returns promptly whatever a client does.
class LoopbackHttpServer
{
public:
  enum class Mode
  {
    kBody,     // 200 with the given body
    kNotFound, // 404 with an error page
    kHuge,     // 200 with the given body followed by filler, up to kHugeBytes
    kSilent,   // reads the request and never answers
    kHeld      // reads the request and answers as kBody once Release() is called
  };

  static constexpr size_t kHugeBytes = size_t{64} << 20;

  LoopbackHttpServer(Mode mode, std::string body)
    : mMode(mode), mBody(std::move(body))
  {
    mListen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (mListen < 0 || ::bind(mListen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(mListen, 4) != 0 || ::getsockname(mListen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    mPort = ntohs(addr.sin_port);
    mThread = std::thread([this] { Serve(); });
  }

  ~LoopbackHttpServer()
  {
    mStop.store(true);
    if (mThread.joinable()) mThread.join();
    if (mListen >= 0) ::close(mListen);
  }

  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return mPort; }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(mPort); }

  std::string RequestLine() const
  {
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequestLine;
  }

  size_t BytesSent() const { return mBytesSent.load(); }
  // Whether a request has been read.
  bool Asked() const
  {
    std::lock_guard<std::mutex> lock(mMutex);
    return !mRequestLine.empty();
  }
  void Release() { mReleased.store(true); }

private:
  // Waits until fd is ready for the events or the server stops; false on stop or error.
  bool WaitFor(int fd, short events)
  {
    while (!mStop.load())
    {
      pollfd p{fd, events, 0};
      const int n = ::poll(&p, 1, 50);
      if (n > 0) return (p.revents & events) != 0;
      if (n < 0) return false;
    }
    return false;
  }

  bool SendAll(int fd, const char* data, size_t size)
  {
    while (size > 0)
    {
      if (!WaitFor(fd, POLLOUT)) return false;
      const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
      if (n <= 0) return false;
      mBytesSent += static_cast<size_t>(n);
      data += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  void Serve()
  {
    while (WaitFor(mListen, POLLIN))
    {
      const int fd = ::accept(mListen, nullptr, nullptr);
      if (fd < 0) continue;
      if (ReadRequest(fd)) Answer(fd);
      ::close(fd);
    }
  }

  bool ReadRequest(int fd)
  {
    std::string request;
    char chunk[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384)
    {
      if (!WaitFor(fd, POLLIN)) return false;
      const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
      if (n <= 0) return false;
      request.append(chunk, static_cast<size_t>(n));
    }
    std::lock_guard<std::mutex> lock(mMutex);
    mRequestLine = request.substr(0, request.find("\r\n"));
    return true;
  }

  void Answer(int fd)
  {
    std::string head;
    switch (mMode)
    {
      case Mode::kHeld:
        for (;;)
        {
          if (mStop.load()) return;
          if (mReleased.load()) break;
          // A client that gave up closes its end.
          pollfd p{fd, POLLIN, 0};
          char byte;
          if (::poll(&p, 1, 10) > 0 && ::recv(fd, &byte, 1, MSG_PEEK) <= 0) return;
        }
        [[fallthrough]];
      case Mode::kBody:
        head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(mBody.size()) + "\r\nConnection: close\r\n\r\n";
        SendAll(fd, head.data(), head.size()) && SendAll(fd, mBody.data(), mBody.size());
        return;
      case Mode::kNotFound:
      {
        const std::string page = "<html><body>404 Not Found</body></html>";
        head = "HTTP/1.1 404 Not Found\r\nContent-Length: " + std::to_string(page.size()) +
               "\r\nConnection: close\r\n\r\n";
        SendAll(fd, head.data(), head.size()) && SendAll(fd, page.data(), page.size());
        return;
      }
      case Mode::kHuge:
      {
        head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kHugeBytes) + "\r\nConnection: close\r\n\r\n";
        if (!SendAll(fd, head.data(), head.size()) || !SendAll(fd, mBody.data(), mBody.size())) return;
        const std::string filler(65536, 'x');
        for (size_t sent = mBody.size(); sent < kHugeBytes; sent += filler.size())
          if (!SendAll(fd, filler.data(), std::min(filler.size(), kHugeBytes - sent))) return;
        return;
      }
      case Mode::kSilent:
        // Holds the connection open until the client gives up.
        while (WaitFor(fd, POLLIN))
        {
          char byte;
          if (::recv(fd, &byte, 1, 0) <= 0) return;
        }
        return;
    }
  }

  const Mode mMode;
  const std::string mBody;
  int mListen = -1;
  int mPort = 0;
  std::atomic<bool> mStop{false};
  std::atomic<bool> mReleased{false};
  std::atomic<size_t> mBytesSent{0};
  mutable std::mutex mMutex;
  std::string mRequestLine;
  std::thread mThread;
};
