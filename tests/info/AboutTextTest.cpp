#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "core/Quarvel2.h"
#include "info/AboutText.h"

namespace
{
struct HostNameCase
{
  EHost host;
  const char* name;
};

class HostDisplayNameTest : public ::testing::TestWithParam<HostNameCase>
{
};

TEST_P(HostDisplayNameTest, NamesTheHost)
{
  EXPECT_STREQ(HostDisplayName(GetParam().host), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostDisplayNameTest,
                         ::testing::Values(HostNameCase{0, "Unknown"}, HostNameCase{-1, "Unknown"},
                                           HostNameCase{69, "Unknown"}, HostNameCase{-1000, "Unknown"},
                                           HostNameCase{1000000, "Unknown"}, HostNameCase{1, "Reaper"},
                                           HostNameCase{7, "FL Studio"}, HostNameCase{24, "Standalone"},
                                           HostNameCase{28, "Ardour"}, HostNameCase{31, "Wavelab"},
                                           HostNameCase{32, "Wavelab Elements"}, HostNameCase{35, "WWW"},
                                           HostNameCase{44, "Blue Cat's Vst Host"},
                                           HostNameCase{45, "Blue Cat's Vst3 Host"},
                                           HostNameCase{51, "Mixbus32C"}, HostNameCase{67, "DDMF MetaPlugin"},
                                           HostNameCase{68, "Mixbus"}));

AboutInputs StereoInputs()
{
  AboutInputs in;
  in.maker = "Orvalen";
  in.pluginName = "Quarvel2";
  in.version = "2.7.0";
  in.buildDate = "Jan 23 2026";
  in.buildTime = "16:47:34";
  in.apiName = "VST3";
  in.archName = "x64";
  in.host = 1;
  in.connectedInputs = 2;
  in.connectedOutputs = 2;
  in.totalInputs = 2;
  in.totalOutputs = 2;
  in.latencySamples = 0;
  in.sampleRate = 44100.0;
  in.blockSize = 512;
  return in;
}

// The whole text with the five lines of the set-up in between.
std::string ExpectedText(const std::string& setUpLines)
{
  return "Manufacturer: Orvalen\n"
         "Plugin name: Quarvel2\n"
         "Version: 2.7.0\n"
         "Build date: Jan 23 2026\n"
         "Build time: 16:47:34\n"
         "\n"
         "Format: VST3 x64 (INTEL, CAIRO, X11)\n" +
         setUpLines +
         "\n"
         "Trademarks:\n"
         "VST/VST3: Steinberg Media Technologies GmbH\n"
         "AAX: Avid Technology Inc.\n"
         "AU: Apple Inc.\n";
}

struct SetUpCase
{
  EHost host;
  int connectedIn, connectedOut, totalIn, totalOut;
  int latency;
  double sampleRate;
  int blockSize;
  const char* lines;
};

class AboutTextTest : public ::testing::TestWithParam<SetUpCase>
{
};

TEST_P(AboutTextTest, ShowsTheSetUp)
{
  const SetUpCase& c = GetParam();
  AboutInputs in = StereoInputs();
  in.host = c.host;
  in.connectedInputs = c.connectedIn;
  in.connectedOutputs = c.connectedOut;
  in.totalInputs = c.totalIn;
  in.totalOutputs = c.totalOut;
  in.latencySamples = c.latency;
  in.sampleRate = c.sampleRate;
  in.blockSize = c.blockSize;
  EXPECT_EQ(ComposeAboutText(in), ExpectedText(c.lines));
}

INSTANTIATE_TEST_SUITE_P(
  SetUps, AboutTextTest,
  ::testing::Values(
    SetUpCase{1, 2, 2, 2, 2, 0, 44100.0, 512,
              "Host: Reaper\nChannels: 2-2 (2-2)\nPlugin delay: 0 smp (0.0 ms)\nSample Rate: 44100.00 Hz\n"
              "Block Size: 512 smp\n"},
    SetUpCase{28, 0, 2, 2, 2, 0, 48000.0, 1024,
              "Host: Ardour\nChannels: 0-2 (2-2)\nPlugin delay: 0 smp (0.0 ms)\nSample Rate: 48000.00 Hz\n"
              "Block Size: 1024 smp\n"},
    SetUpCase{-1, 1, 1, 2, 2, 64, 96000.0, 64,
              "Host: Unknown\nChannels: 1-1 (2-2)\nPlugin delay: 64 smp (0.7 ms)\nSample Rate: 96000.00 Hz\n"
              "Block Size: 64 smp\n"},
    SetUpCase{32, 2, 2, 2, 2, 441, 44100.0, 0,
              "Host: Wavelab Elements\nChannels: 2-2 (2-2)\nPlugin delay: 441 smp (10.0 ms)\n"
              "Sample Rate: 44100.00 Hz\nBlock Size: 0 smp\n"},
    SetUpCase{45, 2, 2, 2, 2, 0, 22050.125, 128,
              "Host: Blue Cat's Vst3 Host\nChannels: 2-2 (2-2)\nPlugin delay: 0 smp (0.0 ms)\n"
              "Sample Rate: 22050.12 Hz\nBlock Size: 128 smp\n"},
    // Before the host has set a rate the delay is not divided by zero.
    SetUpCase{0, 0, 0, 2, 2, 0, 0.0, 0,
              "Host: Unknown\nChannels: 0-0 (2-2)\nPlugin delay: 0 smp (0.0 ms)\nSample Rate: 0.00 Hz\n"
              "Block Size: 0 smp\n"}));

TEST(AboutText, EmptyFormatNamesLeaveTheirPlacesEmpty)
{
  AboutInputs in = StereoInputs();
  in.apiName.clear();
  in.archName.clear();
  EXPECT_NE(ComposeAboutText(in).find("\nFormat:   (INTEL, CAIRO, X11)\n"), std::string::npos);
}

// A host running with a decimal comma must not change the numbers of the box.
TEST(AboutText, NumbersIgnoreTheCLocale)
{
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "de_DE.utf8")) GTEST_SKIP() << "no locale with a decimal comma";
  const std::string text = ComposeAboutText(StereoInputs());
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_NE(text.find("\nSample Rate: 44100.00 Hz\n"), std::string::npos);
  EXPECT_NE(text.find("(0.0 ms)"), std::string::npos);
}

// The values of a real instance: configuration, this build, and the host set-up.
TEST(AboutText, InputsFromThePlugIn)
{
  std::string folder = (std::filesystem::temp_directory_path() / "qv-about-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
  {
    Quarvel2 plug;
    plug.SetHost("Ardour", 0);
    plug.SetSampleRate(48000.0);
    plug.SetBlockSize(256);
    plug.SetChannelConnections(kInput, 0, 2, false);
    plug.SetChannelConnections(kOutput, 0, 2, true);

    const AboutInputs in = AboutInputsFromPlug(plug);
    EXPECT_EQ(in.maker, "Orvalen");
    EXPECT_EQ(in.pluginName, "Quarvel2");
    EXPECT_EQ(in.version, "2.7.0");
    EXPECT_EQ(in.apiName, "VST3");
    EXPECT_EQ(in.archName, "x64");
    EXPECT_TRUE(std::regex_match(in.buildDate, std::regex("[A-Z][a-z]{2} [ 123][0-9] [0-9]{4}"))) << in.buildDate;
    EXPECT_TRUE(std::regex_match(in.buildTime, std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]"))) << in.buildTime;
    EXPECT_EQ(in.host, 28);
    EXPECT_EQ(in.connectedInputs, 0);
    EXPECT_EQ(in.connectedOutputs, 2);
    EXPECT_EQ(in.totalInputs, 2);
    EXPECT_EQ(in.totalOutputs, 2);
    EXPECT_EQ(in.latencySamples, 0);
    EXPECT_EQ(in.sampleRate, 48000.0);
    EXPECT_EQ(in.blockSize, 256);
  }
  ::unsetenv("XDG_DATA_HOME");
  std::filesystem::remove_all(folder);
}
} // namespace
