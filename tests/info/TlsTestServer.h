#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

// A TLS server on 127.0.0.1 with a freshly made self-signed certificate for 127.0.0.1, run by
// the openssl command-line program. Usable() is false when the program is missing or the
// server did not come up; the destructor ends the server and removes its files.
class TlsTestServer
{
public:
  TlsTestServer()
  {
    mFolder = (std::filesystem::temp_directory_path() / "qv-tls-XXXXXX").string();
    if (!::mkdtemp(mFolder.data())) return;
    const std::string key = mFolder + "/key.pem";
    const std::string cert = mFolder + "/cert.pem";
    if (Run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
             "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-days", "1", "-keyout", key,
             "-out", cert}) != 0)
      return;
    mPort = FreePort();
    if (mPort == 0) return;
    mServer = Spawn({"openssl", "s_server", "-quiet", "-www", "-naccept", "1", "-accept",
                     "127.0.0.1:" + std::to_string(mPort), "-cert", cert, "-key", key});
    mUsable = mServer > 0 && WaitUntilListening();
  }

  ~TlsTestServer()
  {
    if (mServer > 0)
    {
      ::kill(mServer, SIGTERM);
      ::waitpid(mServer, nullptr, 0);
    }
    std::error_code ignored;
    if (mFolder.find("XXXXXX") == std::string::npos) std::filesystem::remove_all(mFolder, ignored);
  }

  TlsTestServer(const TlsTestServer&) = delete;
  TlsTestServer& operator=(const TlsTestServer&) = delete;

  bool Usable() const { return mUsable; }
  std::string Address() const { return "https://127.0.0.1:" + std::to_string(mPort); }

private:
  // Started directly, its output discarded.
  static pid_t Spawn(const std::vector<std::string>& args)
  {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : 0;
  }

  static int Run(const std::vector<std::string>& args)
  {
    const pid_t pid = Spawn(args);
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static int FreePort()
  {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
                    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
    if (fd >= 0) ::close(fd);
    return ok ? ntohs(addr.sin_port) : 0;
  }

  // Probing with a connection would use up the server's one accept, so the listening socket
  // is looked for in the kernel's table instead: at most 100 looks, 50 ms apart.
  bool WaitUntilListening()
  {
    char wanted[40];
    std::snprintf(wanted, sizeof(wanted), ":%04X 00000000:0000 0A", mPort);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
      if (FILE* table = std::fopen("/proc/net/tcp", "r"))
      {
        char line[512];
        bool found = false;
        while (!found && std::fgets(line, sizeof(line), table)) found = std::strstr(line, wanted) != nullptr;
        std::fclose(table);
        if (found) return true;
      }
      if (::waitpid(mServer, nullptr, WNOHANG) != 0)
      {
        mServer = 0; // already ended and reaped
        return false;
      }
      ::poll(nullptr, 0, 50);
    }
    return false;
  }

  std::string mFolder;
  int mPort = 0;
  pid_t mServer = 0;
  bool mUsable = false;
};
