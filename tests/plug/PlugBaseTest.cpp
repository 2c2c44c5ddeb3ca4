#include <gtest/gtest.h>

#include <vector>

#include "framework/plug/HostLookup.h"
#include "framework/plug/IPlugBase.h"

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
