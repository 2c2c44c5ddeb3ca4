// The state a host keeps in its project, saved and restored through the real bundle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VstTestSupport.h"
#include "public.sdk/source/common/memorystream.h"

using namespace Steinberg;

namespace
{
std::vector<double> AllValues(const qvhost::HostEffect& effect)
{
  std::vector<double> values;
  for (const auto& p : effect.Parameters()) values.push_back(effect.Controller()->getParamNormalized(p.id));
  return values;
}

Vst::ParamID BypassId(const qvhost::HostEffect& effect)
{
  for (const auto& p : effect.Parameters())
    if (p.flags & Vst::ParameterInfo::kIsBypass) return p.id;
  return 0;
}

// A state with non-default values and the bypass on.
std::vector<char> MakeChangedState(std::vector<double>& values)
{
  auto effect = MakeBundleEffect();
  std::string error;
  for (auto [name, text] : {std::pair{"Meter Mode", "PPM BBC"}, std::pair{"PreGain Left", "3.5"},
                            std::pair{"Theme", "Retro"}, std::pair{"Needle hold time", "1234"}})
    EXPECT_TRUE(effect->SetParameterText(name, text, error)) << error;
  effect->Controller()->setParamNormalized(BypassId(*effect), 1.0);
  std::vector<char> state;
  EXPECT_TRUE(effect->SaveState(state));
  values = AllValues(*effect);
  return state;
}
} // namespace

TEST(State, RoundTripThroughMemoryStreams)
{
  std::vector<double> saved;
  const std::vector<char> state = MakeChangedState(saved);
  auto restored = MakeBundleEffect();
  const std::vector<double> defaults = AllValues(*restored);
  ASSERT_NE(saved, defaults);
  ASSERT_TRUE(restored->LoadState(state));
  EXPECT_EQ(AllValues(*restored), saved);
  EXPECT_EQ(restored->Controller()->getParamNormalized(BypassId(*restored)), 1.0);
  std::vector<char> again;
  ASSERT_TRUE(restored->SaveState(again));
  EXPECT_EQ(again, state);
  // The controller's entry restores the same way.
  auto viaController = MakeBundleEffect();
  MemoryStream stream(const_cast<char*>(state.data()), static_cast<TSize>(state.size()));
  ASSERT_EQ(viaController->Controller()->setState(&stream), kResultOk);
  EXPECT_EQ(AllValues(*viaController), saved);
}

TEST(State, StreamsThatHoldNoStateChangeNothing)
{
  auto effect = MakeBundleEffect();
  const std::vector<double> before = AllValues(*effect);
  const std::vector<std::vector<char>> streams = {{}, {'x'}, std::vector<char>(1000, 'R'), {'R', 'I', 'F', 'F'}};
  for (const auto& bytes : streams)
  {
    SCOPED_TRACE(bytes.size());
    EXPECT_FALSE(effect->LoadState(bytes));
    EXPECT_EQ(AllValues(*effect), before);
  }
  EXPECT_EQ(effect->Component()->setState(nullptr), kInvalidArgument);
  EXPECT_EQ(effect->Component()->getState(nullptr), kInvalidArgument);
}

// A stream that ends before the bypass flag, right after the state or inside its label.
TEST(State, AMissingBypassFlagFailsOnlyWhenTheStreamSaysSo)
{
  std::vector<double> saved;
  const std::vector<char> state = MakeChangedState(saved);
  const size_t labelText = std::string(state.begin(), state.end()).find("QVE0") + 16;
  for (const size_t length : {state.size() - 4, labelText + 3})
  {
    for (bool streamReportsTheEnd : {false, true})
    {
      SCOPED_TRACE(testing::Message() << "cut after " << length << " bytes, stream reports the end "
                                      << streamReportsTheEnd);
      auto effect = MakeBundleEffect();
      ScriptedStream stream(std::vector<char>(state.begin(), state.begin() + static_cast<std::ptrdiff_t>(length)));
      stream.mErrorPastEnd = streamReportsTheEnd;
      EXPECT_EQ(effect->Component()->setState(&stream), streamReportsTheEnd ? kResultFalse : kResultOk);
      // The parameters were restored either way; the bypass flag was not there to read.
      std::vector<double> values = AllValues(*effect);
      values.back() = saved.back();
      EXPECT_EQ(values, saved);
    }
  }
}

TEST(State, OnlyWaveLabReadsPastReadErrors)
{
  std::vector<double> saved;
  const std::vector<char> state = MakeChangedState(saved);
  ASSERT_GT(state.size(), 3u * 128u);
  struct Row
  {
    const char* host;
    tresult answer;
  };
  for (const Row& row : {Row{"WaveLab Pro", kResultOk}, Row{"WaveLab Elements 11", kResultOk}, Row{"qvhost", kResultFalse},
                         Row{"REAPER", kResultFalse}})
  {
    SCOPED_TRACE(row.host);
    auto effect = MakeBundleEffect(row.host);
    ScriptedStream stream(state);
    stream.mErrorOnReads = {1, 2};
    EXPECT_EQ(effect->Component()->setState(&stream), row.answer);
    if (row.answer == kResultOk)
    {
      EXPECT_EQ(AllValues(*effect), saved);
    }
  }
}
