// The host's name, read at initialisation, turned into the identifier host-specific rules use.
#include <gtest/gtest.h>

#include <string>

#include "VstTestSupport.h"
#include "framework/plug/HostLookup.h"

using namespace Steinberg;

TEST(HostIdentification, NamesGiveIdentifiers)
{
  struct Row
  {
    const char* name;
    EHost id;
  };
  const Row rows[] = {
    {"REAPER", 1},
    {"Reaper64", 1},
    {"Steinberg VST Live", 58},
    {"Ableton Live 11", 9},
    {"Cubase Pro", 3},
    {"WaveLab Elements 11", 32},
    {"WaveLab Pro", 31},
    {"Mixbus32C", 51},
    {"Mixbus", 68},
    {"Harrison Mixbus 32C", 68},
    {"Kushview Element", 52},
    {"Bitwig Studio", 34},
    {"Studio One", 0},
    {"", 0},
    {"www.example host", 35},
    {"Cakewalk", 5},
    {"Audacity", 39},
    {"Ardour", 28},
    {"Standalone live", 9},
    {"VST3PluginTestHost", 27},
  };
  for (const Row& row : rows)
  {
    SCOPED_TRACE(row.name);
    AdapterHolder holder;
    ASSERT_EQ(holder.Initialize(row.name), kResultOk);
    EXPECT_EQ(holder.plug->GetHost(), row.id);
  }
}

TEST(HostIdentification, OnlyTheFirst127CharactersOfTheNameCount)
{
  AdapterHolder cut;
  ASSERT_EQ(cut.Initialize(std::string(127, 'x') + "reaper"), kResultOk);
  EXPECT_EQ(cut.plug->GetHost(), 0);
  AdapterHolder fits;
  ASSERT_EQ(fits.Initialize(std::string(121, 'x') + "reaper"), kResultOk);
  EXPECT_EQ(fits.plug->GetHost(), kHostReaper);
}

TEST(HostIdentification, AContextWithoutHostApplicationLeavesTheHostUnknown)
{
  AdapterHolder holder;
  auto* component = static_cast<Vst::IComponent*>(holder.adapter);
  ASSERT_EQ(component->initialize(nullptr), kResultOk);
  EXPECT_EQ(holder.plug->GetHost(), kHostUninit);
  component->terminate();
  qvhost::HostApplication reaper("REAPER");
  ASSERT_EQ(component->initialize(&reaper), kResultOk);
  EXPECT_EQ(holder.plug->GetHost(), kHostReaper);
}

TEST(HostIdentification, ASecondInitialisationKeepsTheFirstIdentifier)
{
  AdapterHolder holder;
  ASSERT_EQ(holder.Initialize("Cubase"), kResultOk);
  auto* component = static_cast<Vst::IComponent*>(holder.adapter);
  component->terminate();
  qvhost::HostApplication other("REAPER");
  ASSERT_EQ(component->initialize(&other), kResultOk);
  EXPECT_EQ(holder.plug->GetHost(), 3);
}

TEST(HostIdentification, InitialisationResetsEveryParameterInOrder)
{
  AdapterHolder holder;
  ASSERT_EQ(holder.Initialize("qvhost"), kResultOk);
  ASSERT_EQ(holder.plug->mParamCalls.size(), 3u);
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(holder.plug->mParamCalls[static_cast<size_t>(i)].idx, i);
    EXPECT_EQ(holder.plug->mParamCalls[static_cast<size_t>(i)].source, kReset);
  }
}
