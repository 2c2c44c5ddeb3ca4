#include "info/VersionCheck.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <curl/curl.h>

namespace
{
// One integer as "%d" reads it (leading white space, optional sign, digits); false when there
// is none or it does not fit an int, so that no reply can overflow the arithmetic below.
bool ReadVersionInt(const char*& text, long long& value)
{
  char* end = nullptr;
  errno = 0;
  const long parsed = std::strtol(text, &end, 10);
  if (end == text || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
  value = parsed;
  text = end;
  return true;
}

void StoreReplyText(IMPlugPaths& holder, CURLcode result)
{
  std::snprintf(holder.mUpdateReply, sizeof(holder.mUpdateReply), "%s", curl_easy_strerror(result));
}

// Pairs the transfer library's global set-up with its clean-up, whatever path the check takes.
struct CurlGlobal
{
  CurlGlobal() { curl_global_init(CURL_GLOBAL_ALL); }
  ~CurlGlobal() { curl_global_cleanup(); }
  CurlGlobal(const CurlGlobal&) = delete;
  CurlGlobal& operator=(const CurlGlobal&) = delete;
};
} // namespace

std::string MapVersionCheckProductName(const std::string& productName)
{
  if (productName == "KD7702V2") return "KD-7702V2";
  if (productName == "KD7702") return "KD-7702";
  if (productName == "KD4404") return "KD-4404";
  std::string key = productName;
  if (key.find("nogpu") != std::string::npos) key.resize(key.size() - 5);
  return key;
}

std::string VersionCheckAddress(const char* baseAddress, const std::string& productKey)
{
  std::string address = std::string(baseAddress) + "/versioncheck?productname=";
  char* escaped = curl_easy_escape(nullptr, productKey.c_str(), static_cast<int>(productKey.size()));
  if (escaped)
  {
    address += escaped;
    curl_free(escaped);
  }
  return address;
}

bool ParseVersionNumber(const char* text, long long& number)
{
  long long part[3] = {};
  for (int i = 0; i < 3; ++i)
  {
    if (i > 0 && *text++ != '.') return false;
    if (!ReadVersionInt(text, part[i])) return false;
  }
  number = (part[0] * 100 + part[1]) * 100 + part[2];
  return true;
}

int CompareVersionReply(const std::string& reply, const char* localVersion)
{
  long long remote = 0;
  long long local = 0;
  if (!ParseVersionNumber(reply.c_str(), remote)) return kUpdateProductNotFound;
  if (!ParseVersionNumber(localVersion, local)) return kUpdateVersionError;
  if (remote == local) return kUpdateUpToDate;
  return remote > local ? kUpdateAvailable : kUpdateOlderAvailable;
}

size_t AppendReplyText(char* data, size_t itemSize, size_t itemCount, void* userData)
{
  auto& reply = *static_cast<ReplyBuffer*>(userData);
  const size_t bytes = itemSize * itemCount;
  const size_t room = reply.limit - std::min(reply.limit, reply.text.size());
  if (bytes <= room)
  {
    reply.text.append(data, bytes);
    return bytes;
  }
  // Taking fewer bytes than offered ends the transfer; what was kept is read as the reply.
  reply.text.append(data, room);
  reply.full = true;
  return 0;
}

namespace
{
// Runs the transfer; a set *cancel ends it within kCancelPollMs.
CURLcode PerformTransfer(CURL* curl, const std::atomic<bool>* cancel)
{
  constexpr int kCancelPollMs = 50;
  CURLM* multi = curl_multi_init();
  if (!multi) return CURLE_OUT_OF_MEMORY;
  curl_multi_add_handle(multi, curl);
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  for (int running = 1;;)
  {
    if (curl_multi_perform(multi, &running) != CURLM_OK)
    {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0)
    {
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE) result = message->data.result;
      break;
    }
    if (cancel && cancel->load(std::memory_order_acquire)) break;
    curl_multi_poll(multi, nullptr, 0, kCancelPollMs, nullptr);
  }
  curl_multi_remove_handle(multi, curl);
  curl_multi_cleanup(multi);
  return result;
}
} // namespace

int FetchAndCompareVersion(const char* localVersion, const char* address, IMPlugPaths& holder, int& status,
                           const UpdateCheckLimits& limits, const std::atomic<bool>* cancel)
{
  const CurlGlobal global;
  CURL* curl = curl_easy_init();
  if (!curl) return kUpdateNoHandle;

  ReplyBuffer reply;
  reply.limit = limits.maxReplyBytes;
  reply.text.reserve(reply.limit);
  curl_easy_setopt(curl, CURLOPT_URL, address);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendReplyText);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.transferTimeoutMs);
  // The host is multi-threaded: time-outs must not be carried out with signals.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);

  CURLcode result = PerformTransfer(curl, cancel);
  // Ending the transfer at the reply limit is this check's own doing, not a failure.
  if (result == CURLE_WRITE_ERROR && reply.full) result = CURLE_OK;
  StoreReplyText(holder, result);
  status = static_cast<int>(result);
  curl_easy_cleanup(curl);

  if (result != CURLE_OK) return kUpdateServiceUnavailable;
  return CompareVersionReply(reply.text, localVersion);
}

int RunVersionCheck(IMPlugPaths& holder, const char* baseAddress, const std::string& productKey,
                    const char* localVersion, const UpdateCheckLimits& limits, const std::atomic<bool>* cancel)
{
  const std::string address = VersionCheckAddress(baseAddress, productKey);
  holder.mUpdateStatus = -1;
  holder.mUpdateReply[0] = '\0';
  return FetchAndCompareVersion(localVersion, address.c_str(), holder, holder.mUpdateStatus, limits, cancel);
}

VersionCheckJob PlugVersionCheckJob(const IPlugBase& plug, const UpdateCheckLimits& limits)
{
  const IPlugConfig& config = plug.GetConfig();
  return {config.vendorURL, MapVersionCheckProductName(plug.GetPluginName()), config.versionString, limits};
}

int RunVersionCheckJob(const VersionCheckJob& job, IMPlugPaths& holder, const std::atomic<bool>* cancel)
{
  return RunVersionCheck(holder, job.baseAddress.c_str(), job.productKey, job.localVersion.c_str(), job.limits, cancel);
}

int CheckPlugVersion(const IPlugBase& plug, IMPlugPaths& holder, const UpdateCheckLimits& limits)
{
  return RunVersionCheckJob(PlugVersionCheckJob(plug, limits), holder);
}

const char* UpdateCheckMessage(int code)
{
  switch (code)
  {
    case kUpdateServiceUnavailable: return "Service not available";
    case kUpdateProductNotFound: return "Product not found";
    case kUpdateVersionError: return "Product version number error";
    case kUpdateUpToDate: return "Plugin is up to date";
    case kUpdateAvailable: return "Plugin update is available";
    case kUpdateOlderAvailable: return "Older plugin version available";
    default: return "Unknown";
  }
}
