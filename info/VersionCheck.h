#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "framework/plug/IPlugBase.h"
#include "presets/PlugPaths.h"

// The online version check: asks the maker's version service which version of the product
// is current and compares it with the plug-in's own. A check blocks its caller (the editor
// runs it on a worker thread, VersionCheckWorker.h) and touches nothing but its arguments;
// each check initialises and cleans up the transfer library itself (thread-safe in the
// library's versions we build against) and keeps nothing between checks but the holder's
// mUpdateReply and mUpdateStatus. A set cancel flag ends a running transfer within 50 ms.

inline constexpr const char* kUpdateCheckTitle = "Check for update";

// Results of a check (FetchAndCompareVersion) and the texts of the manual check's message.
enum EUpdateCheckCode
{
  kUpdateNoHandle = -1,           // no transfer handle could be created
  kUpdateServiceUnavailable = 0,  // no connection, time-out, TLS or protocol error
  kUpdateProductNotFound = 1,     // the reply does not begin with a version number
  kUpdateVersionError = 2,        // the plug-in's own version text is not a version number
  kUpdateUpToDate = 3,
  kUpdateAvailable = 4,
  kUpdateOlderAvailable = 5
};

// Bounds of one transfer. The defaults are the plug-in's.
struct UpdateCheckLimits
{
  // No connection within this time fails the check.
  long connectTimeoutMs = 25000;
  // The whole transfer, connection included: a server that accepts and then stalls must not
  // hold the check for ever.
  long transferTimeoutMs = 30000;
  // The reply is read up to this many bytes; the version number is at its start.
  size_t maxReplyBytes = 1024;
};

// The key that names the product to the service.
std::string MapVersionCheckProductName(const std::string& productName);

// base + "/versioncheck?productname=" + the key, percent-encoded where a query needs it.
std::string VersionCheckAddress(const char* baseAddress, const std::string& productKey);

// The number "%d.%d.%d" at the start of the text stands for, (major * 100 + minor) * 100 +
// patch; false when the text does not start with three dot-separated integers that fit an int.
bool ParseVersionNumber(const char* text, long long& number);

// Compares a reply's version with the local version text: kUpdateProductNotFound,
// kUpdateVersionError, kUpdateUpToDate, kUpdateAvailable or kUpdateOlderAvailable.
int CompareVersionReply(const std::string& reply, const char* localVersion);

// Where the body callback keeps the reply. Its room is reserved before the transfer, so the
// callback never allocates.
struct ReplyBuffer
{
  std::string text;
  size_t limit = 0;
  bool full = false; // the limit was reached and the transfer ended there
};

// The body callback given to the transfer library: appends the bytes to the ReplyBuffer
// passed as userData up to its limit, and ends the transfer once the limit is reached.
size_t AppendReplyText(char* data, size_t itemSize, size_t itemCount, void* userData);

// Fetches the address and compares the reply with the local version (EUpdateCheckCode).
// Writes the transfer library's text for the result into holder.mUpdateReply and its result
// code into status; status is left alone when no transfer could be started.
int FetchAndCompareVersion(const char* localVersion, const char* address, IMPlugPaths& holder, int& status,
                           const UpdateCheckLimits& limits = {}, const std::atomic<bool>* cancel = nullptr);

// One whole check as both the automatic and the manual check run it: the address from the
// base and the product key, the holder's reply and status reset, the fetch. Returns the code.
int RunVersionCheck(IMPlugPaths& holder, const char* baseAddress, const std::string& productKey,
                    const char* localVersion, const UpdateCheckLimits& limits = {},
                    const std::atomic<bool>* cancel = nullptr);

// What RunVersionCheck needs, copied from the plug-in so that a worker thread never reads it.
struct VersionCheckJob
{
  std::string baseAddress;
  std::string productKey;
  std::string localVersion;
  UpdateCheckLimits limits;
};

// The job of the plug-in itself: its name as the product key, the maker's web address of its
// configuration as the base and its version text as the local version. The idle handler runs
// it for both checks; the manual check then shows UpdateCheckMessage of the code under
// kUpdateCheckTitle, and both keep code == kUpdateAvailable.
VersionCheckJob PlugVersionCheckJob(const IPlugBase& plug, const UpdateCheckLimits& limits = {});
int RunVersionCheckJob(const VersionCheckJob& job, IMPlugPaths& holder, const std::atomic<bool>* cancel = nullptr);
// RunVersionCheckJob of PlugVersionCheckJob.
int CheckPlugVersion(const IPlugBase& plug, IMPlugPaths& holder, const UpdateCheckLimits& limits = {});

// The message the manual check shows for a code.
const char* UpdateCheckMessage(int code);
