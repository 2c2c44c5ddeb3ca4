// The state a host keeps in its project, saved and restored through the real bundle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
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

namespace
{
uint32_t Le32At(const std::vector<char>& bytes, size_t pos)
{
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[pos + static_cast<size_t>(i)]);
  return v;
}

void PutLe32At(std::vector<char>& bytes, size_t pos, uint32_t v)
{
  for (size_t i = 0; i < 4; ++i) bytes[pos + i] = static_cast<char>(v >> (8 * i));
}

std::vector<char> Le32(uint32_t v)
{
  std::vector<char> bytes(4);
  PutLe32At(bytes, 0, v);
  return bytes;
}

std::vector<char> operator+(std::vector<char> a, const std::vector<char>& b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
} // namespace

// A damaged project state through the real component. Damage after the parameter block
// restores the parameters: a "QVE0" size that disagrees with its label length (whatever its
// value, and whatever follows the bypass flag) keeps the instance's label and still reads the
// flag after the state; a flag cut short keeps the instance's bypass, and the answer is the
// stream's own. A RIFF size that ends on the "QVE0" tag is no end: nothing changes.
TEST(State, DamageReadsTheSameWayWhateverItsSize)
{
  std::vector<double> unused;
  const std::vector<char> saved = MakeChangedState(unused);
  const std::vector<char> chunk(saved.begin(), saved.end() - 4);
  const size_t qve0 = std::string(chunk.begin(), chunk.end()).find("QVE0");
  const uint32_t validSize = Le32At(chunk, qve0 + 4);
  ASSERT_EQ(validSize, 18u) << "the saved label is the fresh instance's ten hyphens";
  const std::string savedLabel(chunk.begin() + static_cast<std::ptrdiff_t>(qve0 + 16), chunk.end());
  const std::string keptLabel = "Kept label";
  ASSERT_EQ(savedLabel.size(), keptLabel.size());
  // The saved chunk as it reads after a restore that keeps the instance's label.
  std::vector<char> withKeptLabel = chunk;
  std::copy(keptLabel.begin(), keptLabel.end(), withKeptLabel.begin() + static_cast<std::ptrdiff_t>(qve0 + 16));

  enum class Outcome
  {
    kRestored,        // the parameters, the label and the bypass flag
    kLabelKept,       // the parameters and the flag
    kLabelBypassKept, // the parameters only
    kBypassKept,      // the parameters and the label
    kNothing,
  };
  struct Row
  {
    std::string what;
    std::function<std::vector<char>(uint32_t flag)> stream;
    tresult answer;
    Outcome outcome;
    bool streamReportsTheEnd = false;
  };
  const auto withSize = [&](uint32_t size) {
    std::vector<char> damaged = chunk;
    PutLe32At(damaged, qve0 + 4, size);
    return damaged;
  };
  const auto cut = [&](size_t length) {
    return [&, length](uint32_t flag) {
      std::vector<char> bytes = chunk + Le32(flag);
      bytes.resize(length);
      return bytes;
    };
  };
  std::vector<Row> rows = {
    {"intact", [&](uint32_t flag) { return chunk + Le32(flag); }, kResultOk, Outcome::kRestored},
    {"label length disagrees with the QVE0 size",
     [&](uint32_t flag) {
       std::vector<char> damaged = chunk;
       PutLe32At(damaged, qve0 + 12, 2);
       return damaged + Le32(flag);
     },
     kResultOk, Outcome::kLabelKept},
    {"RIFF size ends at the QVE0 tag",
     [&](uint32_t flag) {
       std::vector<char> damaged = chunk;
       PutLe32At(damaged, 4, static_cast<uint32_t>(qve0 - 8));
       return damaged + Le32(flag);
     },
     kResultFalse, Outcome::kNothing},
    {"RIFF size ends inside the label",
     [&](uint32_t flag) {
       std::vector<char> damaged = chunk;
       PutLe32At(damaged, 4, static_cast<uint32_t>(qve0 + 20 - 8));
       return damaged + Le32(flag);
     },
     kResultFalse, Outcome::kNothing},
  };
  for (const bool reported : {false, true})
  {
    const tresult answer = reported ? kResultFalse : kResultOk;
    const char* how = reported ? ", the stream reports the end" : "";
    rows.push_back(
      {std::string("cut before the bypass flag") + how, cut(chunk.size()), answer, Outcome::kBypassKept, reported});
    rows.push_back(
      {std::string("cut inside the label") + how, cut(qve0 + 19), answer, Outcome::kLabelBypassKept, reported});
  }
  for (const size_t kept : {1u, 2u, 3u})
    rows.push_back({"cut inside the bypass flag after " + std::to_string(kept) + " bytes", cut(chunk.size() + kept),
                    kResultOk, Outcome::kBypassKept});
  std::vector<uint32_t> sizes = {1020, 1021, 1022, 1023, 1024, 1025, 0x7FFFFFFFu, 0xFFFFFFFFu};
  for (uint32_t size = 0; size < 64; ++size) sizes.push_back(size);
  for (const uint32_t size : sizes)
  {
    if (size == validSize) continue;
    for (const size_t tail : {0u, 1000u})
      rows.push_back(
        {"QVE0 size " + std::to_string(size) + ", " + std::to_string(tail) + " bytes after the flag",
         [&, size, tail](uint32_t flag) { return withSize(size) + Le32(flag) + std::vector<char>(tail, 7); }, kResultOk,
         Outcome::kLabelKept});
  }

  // What an instance's saved state shows of the parameters (the saved ones or a fresh
  // instance's), the label and the bypass flag.
  std::vector<char> fresh;
  ASSERT_TRUE(MakeBundleEffect()->SaveState(fresh));
  const auto describe = [&](const std::vector<char>& state) {
    const std::string text(state.begin(), state.end());
    const size_t at = text.find("QVE0");
    if (at == std::string::npos || state.size() < at + 20)
      return "no state: " + std::to_string(state.size()) + " bytes";
    const std::string params = text.substr(0, at);
    const char* which =
      params == std::string(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(qve0)) ? "saved"
      : params == std::string(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(at)) ? "fresh"
                                                                                              : "other";
    return std::string(which) + " parameters, label \"" + text.substr(at + 16, state.size() - 4 - at - 16) +
           "\", bypass " + std::to_string(Le32At(state, state.size() - 4));
  };
  auto effect = MakeBundleEffect();
  for (const Row& row : rows)
  {
    for (const uint32_t flag : {0u, 1u})
    {
      SCOPED_TRACE(testing::Message() << row.what << ", bypass flag " << flag);
      // The instance before: default values, another label, the other bypass.
      std::vector<char> current = fresh;
      std::copy(keptLabel.begin(), keptLabel.end(), current.end() - 4 - static_cast<std::ptrdiff_t>(keptLabel.size()));
      PutLe32At(current, current.size() - 4, 1 - flag);
      ASSERT_TRUE(effect->LoadState(current));

      ScriptedStream stream(row.stream(flag));
      stream.mErrorPastEnd = row.streamReportsTheEnd;
      EXPECT_EQ(effect->Component()->setState(&stream), row.answer);
      std::vector<char> after;
      ASSERT_TRUE(effect->SaveState(after));
      const bool params = row.outcome != Outcome::kNothing;
      const bool label = row.outcome == Outcome::kRestored || row.outcome == Outcome::kBypassKept;
      const bool bypass = row.outcome == Outcome::kRestored || row.outcome == Outcome::kLabelKept;
      const std::vector<char> expected =
        params ? (label ? chunk : withKeptLabel) + Le32(bypass ? flag : 1 - flag) : current;
      EXPECT_EQ(describe(after), describe(expected));
    }
  }
}
