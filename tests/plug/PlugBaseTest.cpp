#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>

#include <chrono>
#include <thread>
#include <vector>

#include "framework/plug/ChildPrograms.h"
#include "framework/plug/HostLookup.h"
#include "framework/plug/IPlugBase.h"

extern char** environ;

namespace
{
struct IOCase
{
  const char* text;
  bool ok;
  std::vector<std::vector<int>> inputs;  // per configuration: channel count per bus
  std::vector<std::vector<int>> outputs;
};
} // namespace

TEST(ChannelIOStr, ParsesConfigurationsAndBuses)
{
  const IOCase cases[] = {
    {"1-1 2-2", true, {{1}, {2}}, {{1}, {2}}},
    {"2.2-2", true, {{2, 2}}, {{2}}},
    {"0-2", true, {{0}}, {{2}}},
    {"  1-1  ", true, {{1}}, {{1}}},
    {"", false, {}, {}},
    {"1x1", false, {}, {}},
  };
  for (const IOCase& c : cases)
  {
    SCOPED_TRACE(c.text);
    std::vector<IOConfig> configs;
    ASSERT_EQ(IPlugBase::ParseChannelIOStr(c.text, configs), c.ok);
    if (!c.ok) continue;
    ASSERT_EQ(configs.size(), c.inputs.size());
    for (size_t i = 0; i < configs.size(); ++i)
    {
      EXPECT_EQ(configs[i].mInputBusChannels, c.inputs[i]);
      EXPECT_EQ(configs[i].mOutputBusChannels, c.outputs[i]);
    }
  }
}

namespace
{
IPlugConfig TestConfig(const char* io)
{
  IPlugConfig c;
  c.nParams = 2;
  c.channelIOStr = io;
  return c;
}
} // namespace

TEST(PlugBase, MaxBusesPrefersTheLaterConfigurationOnATie)
{
  const IPlugConfig config = TestConfig("1-1 2-2 2.1-2");
  IPlugBase plug(config);
  int idx = -1;
  EXPECT_EQ(plug.MaxNBuses(kInput, &idx), 2);
  EXPECT_EQ(idx, 2);
  EXPECT_EQ(plug.MaxNBuses(kOutput, &idx), 1);
  EXPECT_EQ(idx, 2);
  EXPECT_EQ(plug.MaxNChannels(kInput), 3);
  EXPECT_EQ(plug.MaxNChannels(kOutput), 2);
}

TEST(PlugBase, ChannelConnectionsAreCutToTheChannelsThatExist)
{
  const IPlugConfig config = TestConfig("1-1 2-2");
  IPlugBase plug(config);
  EXPECT_EQ(plug.NChannelsConnected(kInput), 0);
  plug.SetChannelConnections(kInput, 0, 5, true);
  EXPECT_EQ(plug.NChannelsConnected(kInput), 2);
  plug.SetChannelConnections(kInput, 1, 1, false);
  EXPECT_EQ(plug.NChannelsConnected(kInput), 1);
  EXPECT_TRUE(plug.IsChannelConnected(kInput, 0));
  EXPECT_FALSE(plug.IsChannelConnected(kInput, 1));
  EXPECT_FALSE(plug.IsChannelConnected(kInput, 7));
  EXPECT_EQ(plug.NChannelsConnected(kOutput), 0);
}

struct HostCase
{
  const char* name;
  EHost id;
};

TEST(HostLookup, FirstMatchTextInTableOrderWins)
{
  const HostCase cases[] = {
    {"REAPER", 1}, {"Reaper64", 1}, {"Steinberg VST Live", 58}, {"Ableton Live 11", 9},
    {"Cubase Pro", 3}, {"WaveLab Elements 11", 32}, {"WaveLab Pro", 31}, {"Mixbus32C", 51},
    {"Mixbus", 68}, {"Harrison Mixbus 32C", 68}, {"Kushview Element", 52}, {"Bitwig Studio", 34},
    {"Studio One", 0}, {"", 0}, {"www.example", 35}, {"Cakewalk by BandLab", 5},
    {"Audacity", 39}, {"Ardour", 28}, {"Standalone", 24},
  };
  for (const HostCase& c : cases) EXPECT_EQ(LookUpHost(c.name), c.id) << c.name;
  EXPECT_EQ(LookUpHost(nullptr), 0);
}

TEST(HostLookup, OverlongNamesAreCutNotOverrun)
{
  std::string name(1000, 'x');
  name += "reaper";
  EXPECT_EQ(LookUpHost(name.c_str()), 0) << "only the first 255 characters are searched";
  EXPECT_EQ(LookUpHost((std::string(200, ' ') + "reaper").c_str()), 1);
}

TEST(PlugBase, HostIsUnknownUntilItNamesItself)
{
  const IPlugConfig config = TestConfig("2-2");
  IPlugBase plug(config);
  EXPECT_EQ(plug.GetHost(), -1);
  plug.SetHost("Bitwig Studio", 0x50000);
  EXPECT_EQ(plug.GetHost(), 34);
  EXPECT_EQ(plug.GetHostVersion(), 0x50000);
}

// A program the editor started and left running (the desktop's opener) is collected by the
// idle tick of an instance without an editor, so no ended one stays behind as a zombie.
TEST(PlugBase, IdleTicksCollectEndedChildPrograms)
{
  const IPlugConfig config = TestConfig("2-2");
  IPlugBase plug(config);
  char* argv[] = {const_cast<char*>("true"), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawnp(&pid, "true", nullptr, nullptr, argv, environ), 0);
  KeepChildToReap(pid);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ChildrenToReap() > 0 && std::chrono::steady_clock::now() < deadline)
  {
    plug.OnIdleTick_ui();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(ChildrenToReap(), 0u);
  EXPECT_NE(kill(pid, 0), 0) << "collected, not left as a zombie";
}
