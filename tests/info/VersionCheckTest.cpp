#include <gtest/gtest.h>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "framework/plug/IPlugConfig.h"
#include "info/VersionCheck.h"
#include "info/VersionCheckWorker.h"
#include "LoopbackHttpServer.h"
#include "TlsTestServer.h"

namespace
{
struct ReplyCase
{
  const char* reply;
  const char* local;
  int code;
};

class CompareVersionReplyTest : public ::testing::TestWithParam<ReplyCase>
{
};

TEST_P(CompareVersionReplyTest, GivesTheCode)
{
  EXPECT_EQ(CompareVersionReply(GetParam().reply, GetParam().local), GetParam().code) << GetParam().reply;
}

INSTANTIATE_TEST_SUITE_P(
  Replies, CompareVersionReplyTest,
  ::testing::Values(ReplyCase{"2.7.0", "2.7.0", kUpdateUpToDate}, ReplyCase{"2.7.1", "2.7.0", kUpdateAvailable},
                    ReplyCase{"2.8.0", "2.7.0", kUpdateAvailable}, ReplyCase{"3.0.0", "2.7.0", kUpdateAvailable},
                    ReplyCase{"2.6.9", "2.7.0", kUpdateOlderAvailable},
                    ReplyCase{"2.7.0 beta", "2.7.0", kUpdateUpToDate},
                    ReplyCase{"2.7.0\n", "2.7.0", kUpdateUpToDate}, ReplyCase{" \t2.7.0", "2.7.0", kUpdateUpToDate},
                    // Each part is weighted by 100, so a patch of 100 carries into the minor.
                    ReplyCase{"2.6.100", "2.7.0", kUpdateUpToDate},
                    ReplyCase{"2.7", "2.7.0", kUpdateProductNotFound}, ReplyCase{"", "2.7.0", kUpdateProductNotFound},
                    ReplyCase{"2..7.0", "2.7.0", kUpdateProductNotFound},
                    ReplyCase{"v2.7.0", "2.7.0", kUpdateProductNotFound},
                    ReplyCase{"<html><body>404 Not Found</body></html>", "2.7.0", kUpdateProductNotFound},
                    // Numbers beyond an int are no version, whatever follows them.
                    ReplyCase{"99999999999999999999.0.0", "2.7.0", kUpdateProductNotFound},
                    ReplyCase{"2.7.99999999999999999999999999999999", "2.7.0", kUpdateProductNotFound},
                    // The largest parts that fit must not overflow the comparison.
                    ReplyCase{"2147483647.2147483647.2147483647", "2.7.0", kUpdateAvailable},
                    ReplyCase{"-2147483648.0.0", "2.7.0", kUpdateOlderAvailable},
                    // A local version that is no version number is reported as such.
                    ReplyCase{"2.7.0", "", kUpdateVersionError}, ReplyCase{"2.7.0", "2.7", kUpdateVersionError},
                    // An answer that is no version wins over a broken local version.
                    ReplyCase{"garbage", "garbage", kUpdateProductNotFound}));

TEST(VersionCheck, OverlongRepliesAreRead)
{
  EXPECT_EQ(CompareVersionReply(std::string(100000, '9'), "2.7.0"), kUpdateProductNotFound);
  EXPECT_EQ(CompareVersionReply("2.8.0" + std::string(100000, '.'), "2.7.0"), kUpdateAvailable);
  EXPECT_EQ(CompareVersionReply(std::string("2.8.0\0garbage", 13), "2.7.0"), kUpdateAvailable);
}

struct ProductKeyCase
{
  const char* name;
  const char* key;
};

class ProductKeyTest : public ::testing::TestWithParam<ProductKeyCase>
{
};

TEST_P(ProductKeyTest, MapsTheName)
{
  EXPECT_EQ(MapVersionCheckProductName(GetParam().name), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Names, ProductKeyTest,
                         ::testing::Values(ProductKeyCase{"Quarvel2", "Quarvel2"},
                                           ProductKeyCase{"KD7702V2", "KD-7702V2"}, ProductKeyCase{"KD7702", "KD-7702"},
                                           ProductKeyCase{"KD4404", "KD-4404"}, ProductKeyCase{"kd7702", "kd7702"},
                                           ProductKeyCase{"KD7702V2nogpu", "KD7702V2"},
                                           ProductKeyCase{"Anogpuxyz", "Anog"}, ProductKeyCase{"nogpu", ""},
                                           ProductKeyCase{"NOGPU", "NOGPU"}, ProductKeyCase{"", ""}));

TEST(VersionCheck, AddressCarriesTheKeyAsOneQueryValue)
{
  EXPECT_EQ(VersionCheckAddress("http://127.0.0.1:8080", "Quarvel2"),
            "http://127.0.0.1:8080/versioncheck?productname=Quarvel2");
  EXPECT_EQ(VersionCheckAddress("https://a.example", "A b&c=d#e"),
            "https://a.example/versioncheck?productname=A%20b%26c%3Dd%23e");
}

// A default build asks a server under the reserved domain only, over TLS.
TEST(VersionCheck, DefaultAddressIsUnderTheReservedDomain)
{
  const std::string address = VersionCheckAddress(GetPlugConfig().vendorURL, "Quarvel2");
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  ASSERT_EQ(curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0), CURLUE_OK) << address;
  char* scheme = nullptr;
  char* host = nullptr;
  ASSERT_EQ(curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0), CURLUE_OK);
  ASSERT_EQ(curl_url_get(url.get(), CURLUPART_HOST, &host, 0), CURLUE_OK);
  const std::string schemeText = scheme;
  const std::string hostText = host;
  curl_free(scheme);
  curl_free(host);
  EXPECT_EQ(schemeText, "https");
  ASSERT_GT(hostText.size(), 8u);
  EXPECT_EQ(hostText.substr(hostText.size() - 8), ".example") << hostText;
}

struct ChunkCase
{
  size_t limit;
  std::string alreadyKept;
  std::string offered;
  size_t taken;
  std::string kept;
  bool full;
};

void PrintTo(const ChunkCase& c, std::ostream* os)
{
  *os << "limit " << c.limit << ", kept \"" << c.alreadyKept << "\", offered \"" << c.offered << "\"";
}

class AppendReplyTextTest : public ::testing::TestWithParam<ChunkCase>
{
};

TEST_P(AppendReplyTextTest, KeepsTheReplyWithinItsLimit)
{
  const ChunkCase& c = GetParam();
  ReplyBuffer reply;
  reply.limit = c.limit;
  reply.text = c.alreadyKept;
  std::string data = c.offered;
  EXPECT_EQ(AppendReplyText(data.data(), 1, data.size(), &reply), c.taken);
  EXPECT_EQ(reply.text, c.kept);
  EXPECT_EQ(reply.full, c.full);
}

INSTANTIATE_TEST_SUITE_P(Chunks, AppendReplyTextTest,
                         ::testing::Values(ChunkCase{8, "", "2.7.0", 5, "2.7.0", false},
                                           ChunkCase{8, "2.7", ".0\n", 3, "2.7.0\n", false},
                                           ChunkCase{8, "2.7", ".0 be", 5, "2.7.0 be", false},
                                           ChunkCase{8, "2.7.0", " beta", 0, "2.7.0 be", true},
                                           ChunkCase{8, "2.7.0 be", "ta", 0, "2.7.0 be", true},
                                           ChunkCase{8, "", "", 0, "", false}));

// Outcome of one check against the loopback server.
struct FetchCase
{
  const char* name;
  LoopbackHttpServer::Mode mode;
  std::string body;
  int code;
  CURLcode status;
};

void PrintTo(const FetchCase& c, std::ostream* os)
{
  *os << c.name;
}

// Each case runs a local server on a thread of its own.
class FetchAndCompareThreads : public ::testing::TestWithParam<FetchCase>
{
};

TEST_P(FetchAndCompareThreads, AnswersTheServer)
{
  const FetchCase& c = GetParam();
  LoopbackHttpServer server(c.mode, c.body);
  ASSERT_NE(server.Port(), 0);

  // Only the silent server waits for the transfer limit, short for it; every other answer
  // comes long before the product's limits, however busy the machine.
  UpdateCheckLimits limits;
  if (c.mode == LoopbackHttpServer::Mode::kSilent) limits.transferTimeoutMs = 500;
  IMPlugPaths holder;
  std::snprintf(holder.mUpdateReply, sizeof(holder.mUpdateReply), "left from before");
  holder.mUpdateStatus = 99;

  EXPECT_EQ(RunVersionCheck(holder, server.Address().c_str(), "Quarvel2", "2.7.0", limits), c.code);
  EXPECT_EQ(holder.mUpdateStatus, static_cast<int>(c.status));
  EXPECT_STREQ(holder.mUpdateReply, curl_easy_strerror(c.status));
  EXPECT_EQ(server.RequestLine(), "GET /versioncheck?productname=Quarvel2 HTTP/1.1");
  if (c.mode == LoopbackHttpServer::Mode::kHuge)
  {
    EXPECT_LT(server.BytesSent(), LoopbackHttpServer::kHugeBytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
  Server, FetchAndCompareThreads,
  ::testing::Values(
    FetchCase{"Same", LoopbackHttpServer::Mode::kBody, "2.7.0", kUpdateUpToDate, CURLE_OK},
    FetchCase{"Newer", LoopbackHttpServer::Mode::kBody, "2.8.0\n", kUpdateAvailable, CURLE_OK},
    FetchCase{"Older", LoopbackHttpServer::Mode::kBody, "2.6.9", kUpdateOlderAvailable, CURLE_OK},
    FetchCase{"TwoParts", LoopbackHttpServer::Mode::kBody, "2.7", kUpdateProductNotFound, CURLE_OK},
    FetchCase{"Empty", LoopbackHttpServer::Mode::kBody, "", kUpdateProductNotFound, CURLE_OK},
    // Only the body counts, not the HTTP status.
    FetchCase{"NotFound", LoopbackHttpServer::Mode::kNotFound, "", kUpdateProductNotFound, CURLE_OK},
    // The start of an endless reply is read; the transfer stops at the reply limit.
    FetchCase{"Huge", LoopbackHttpServer::Mode::kHuge, "2.8.0\n", kUpdateAvailable, CURLE_OK},
    FetchCase{"HugeGarbage", LoopbackHttpServer::Mode::kHuge, "", kUpdateProductNotFound, CURLE_OK},
    // Connected but never answered: the transfer limit ends it.
    FetchCase{"Silent", LoopbackHttpServer::Mode::kSilent, "", kUpdateServiceUnavailable, CURLE_OPERATION_TIMEDOUT}),
  [](const ::testing::TestParamInfo<FetchCase>& info) { return std::string(info.param.name); });

// The plug-in's own check takes its key, base address and version from its configuration.
TEST(VersionCheckServerThreads, PlugInChecksWithItsConfiguration)
{
  LoopbackHttpServer server(LoopbackHttpServer::Mode::kBody, "2.7.1");
  ASSERT_NE(server.Port(), 0);
  const std::string base = server.Address();
  IPlugConfig config;
  config.channelIOStr = "1-1 2-2";
  config.pluginName = "Quarvel2nogpu";
  config.vendorURL = base.c_str();
  config.versionString = "2.7.0";
  const IPlugBase plug(config);
  IMPlugPaths holder;

  EXPECT_EQ(CheckPlugVersion(plug, holder), kUpdateAvailable);
  EXPECT_EQ(server.RequestLine(), "GET /versioncheck?productname=Quarvel2 HTTP/1.1");
  EXPECT_EQ(holder.mUpdateStatus, 0);
}

TEST(VersionCheckServerThreads, RefusedConnectionIsServiceNotAvailable)
{
  int port = 0;
  {
    LoopbackHttpServer closed(LoopbackHttpServer::Mode::kBody, "2.7.0");
    port = closed.Port();
  }
  ASSERT_NE(port, 0);
  IMPlugPaths holder;
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(RunVersionCheck(holder, base.c_str(), "Quarvel2", "2.7.0"), kUpdateServiceUnavailable);
  EXPECT_EQ(holder.mUpdateStatus, static_cast<int>(CURLE_COULDNT_CONNECT));
  EXPECT_STREQ(holder.mUpdateReply, curl_easy_strerror(CURLE_COULDNT_CONNECT));
}

// Certificates are checked: a server whose certificate no authority signed is not trusted.
TEST(VersionCheck, UntrustedCertificateFailsTheCheck)
{
  TlsTestServer server;
  if (!server.Usable()) GTEST_SKIP() << "no openssl program to run a TLS server";
  IMPlugPaths holder;
  EXPECT_EQ(RunVersionCheck(holder, server.Address().c_str(), "Quarvel2", "2.7.0"), kUpdateServiceUnavailable);
  EXPECT_EQ(holder.mUpdateStatus, static_cast<int>(CURLE_PEER_FAILED_VERIFICATION));
  EXPECT_STREQ(holder.mUpdateReply, curl_easy_strerror(CURLE_PEER_FAILED_VERIFICATION));
}

// A check cancelled from another thread, while the server still holds its request, ends by
// the cancel and not by its own time limits: the status tells an abort from a time-out.
TEST(VersionCheckServerThreads, ACancelledTransferEndsAtOnce)
{
  LoopbackHttpServer server(LoopbackHttpServer::Mode::kSilent, "");
  ASSERT_NE(server.Port(), 0);
  std::atomic<bool> cancel{false};
  IMPlugPaths holder;
  int code = -2;
  std::thread check([&] { code = RunVersionCheck(holder, server.Address().c_str(), "Quarvel2", "2.7.0", {}, &cancel); });
  // The deadline only bounds a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (server.RequestLine().empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const bool requestHeld = !server.RequestLine().empty();
  cancel = true;
  check.join();
  EXPECT_TRUE(requestHeld) << "the cancel came before the server held the request";
  EXPECT_EQ(code, kUpdateServiceUnavailable);
  EXPECT_EQ(holder.mUpdateStatus, static_cast<int>(CURLE_ABORTED_BY_CALLBACK)) << "not the transfer limit";
}

struct MessageCase
{
  int code;
  const char* message;
};

class UpdateCheckMessageTest : public ::testing::TestWithParam<MessageCase>
{
};

TEST_P(UpdateCheckMessageTest, NamesTheResult)
{
  EXPECT_STREQ(UpdateCheckMessage(GetParam().code), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Codes, UpdateCheckMessageTest,
                         ::testing::Values(MessageCase{kUpdateServiceUnavailable, "Service not available"},
                                           MessageCase{kUpdateProductNotFound, "Product not found"},
                                           MessageCase{kUpdateVersionError, "Product version number error"},
                                           MessageCase{kUpdateUpToDate, "Plugin is up to date"},
                                           MessageCase{kUpdateAvailable, "Plugin update is available"},
                                           MessageCase{kUpdateOlderAvailable, "Older plugin version available"},
                                           MessageCase{kUpdateNoHandle, "Unknown"}, MessageCase{6, "Unknown"},
                                           MessageCase{-2, "Unknown"}));
} // namespace

// A host that quits while a check still waits for its service: the exit cancels and joins the
// check before the transfer library's own clean-up for the process's exit, so the check's
// thread leaves nothing behind (in a sanitizer build the leak checker fails an exit that does).
TEST(VersionCheckExit, AProcessQuittingDuringACheckExitsCleanly)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
    {
      LoopbackHttpServer server(LoopbackHttpServer::Mode::kSilent, "");
      VersionCheckWorker worker;
      VersionCheckJob job;
      job.baseAddress = server.Address();
      job.productKey = "Quarvel2";
      job.localVersion = "2.7.0";
      const bool started = worker.Start(CheckVersionOnline, job);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (started && !server.Asked() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::exit(started && server.Asked() ? 0 : 3);
    },
    ::testing::ExitedWithCode(0), "");
}
