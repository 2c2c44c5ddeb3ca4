// The host's project state saved and restored through the real bundle, as a host does.
#include <functional>

#include "HostEffect.h"
#include "HostModule.h"
#include "PresetTestSupport.h"

using namespace Steinberg;

namespace
{
class BundleStateTest : public TempDataHome
{
protected:
  void SetUp() override
  {
    TempDataHome::SetUp();
    std::string error;
    ASSERT_TRUE(mModule.Load(QV_BUNDLE_PATH, error)) << error;
  }

  std::unique_ptr<qvhost::HostEffect> MakeEffect()
  {
    std::string error;
    auto effect = qvhost::HostEffect::Create(mModule.Factory(), "qvhost presets", error);
    EXPECT_TRUE(effect) << error;
    return effect;
  }

  static std::vector<double> Values(const qvhost::HostEffect& effect)
  {
    std::vector<double> values;
    for (const auto& p : effect.Parameters()) values.push_back(effect.Controller()->getParamNormalized(p.id));
    return values;
  }

  qvhost::HostModule mModule;
};
} // namespace

TEST_F(BundleStateTest, AProjectStateRestoresEveryParameterAndTheLabelInAFreshInstance)
{
  // A project as a host keeps it: the state of an instance with changed values, a label
  // and the bypass on, in the form getState writes.
  Quarvel2 source;
  SetNonDefaults(source);
  source.GetParam(kPreGainRight)->Set(-7.3);
  source.SetTrackLabel("Snare Top");
  IByteChunk chunk;
  ASSERT_TRUE(source.SerializeState(chunk));
  const int32_t bypass = 1;
  chunk.Put(&bypass);
  const std::string bytes = BytesOf(chunk);

  auto first = MakeEffect();
  ASSERT_TRUE(first && first->LoadState(std::vector<char>(bytes.begin(), bytes.end())));
  std::vector<char> saved;
  ASSERT_TRUE(first->SaveState(saved));
  // Byte-equal: every parameter, the label and the bypass flag came through.
  EXPECT_EQ(std::string(saved.begin(), saved.end()), bytes);

  auto fresh = MakeEffect();
  ASSERT_TRUE(fresh && fresh->LoadState(saved));
  EXPECT_EQ(Values(*fresh), Values(*first));
  std::vector<char> again;
  ASSERT_TRUE(fresh->SaveState(again));
  EXPECT_EQ(again, saved);
}

// What a host keeps for a fresh instance: the host-state form of the defaults under "Init"
// with the label of ten hyphens, then the bypass flag 0. Its sizes pin the layout: XML text
// 1924 bytes, RIFF size 40 + 1924 + 10.
TEST_F(BundleStateTest, AFreshInstanceSavesTheDefinedBytes)
{
  auto effect = MakeEffect();
  std::vector<char> saved;
  ASSERT_TRUE(effect && effect->SaveState(saved));
  const std::string bytes(saved.begin(), saved.end());
  ASSERT_EQ(std::string(kFreshXml).size(), 1924u);
  EXPECT_EQ(bytes.size(), 1986u);
  EXPECT_EQ(bytes.substr(0, 8), "RIFF" + LE32(1974));
  EXPECT_EQ(bytes, HostStateBytes(kFreshXml, "----------") + LE32(0));
}

// A project whose state is damaged only after its parameter block keeps its settings: the
// host hears success, every parameter is restored, the bypass flag is read after the state,
// where getState wrote it (never from inside the label, whose length 3 would read as "on"),
// and the instance keeps its own label. Damage before it is no such damage: the host hears
// failure and nothing changes.
TEST_F(BundleStateTest, DamageAfterTheParameterBlockKeepsTheSettingsAndDamageBeforeItChangesNothing)
{
  Quarvel2 source;
  const std::string state = NonDefaultState(source, "Odd");
  // The same settings under a fresh instance's label.
  const std::string settings = NonDefaultState(source, "----------");

  struct Row
  {
    const char* what;
    std::function<void(std::string&)> damage;
    bool restores;
  };
  const Row rows[] = {
    {"label length beyond the chunk",
     [](std::string& b) {
       PutLE32At(b, QveOffset(b) + 12, 1000);
       PutLE32At(b, QveOffset(b) + 4, 1008);
     },
     true},
    {"label length and QVE0 size disagree", [](std::string& b) { PutLE32At(b, QveOffset(b) + 12, 2); }, true},
    {"QVE0 version 2", [](std::string& b) { PutLE32At(b, QveOffset(b) + 8, 2); }, true},
    {"QVE0 size 0", [](std::string& b) { PutLE32At(b, QveOffset(b) + 4, 0); }, true},
    {"RIFF version 2", [](std::string& b) { PutLE32At(b, 8, 2); }, false},
  };
  for (const Row& row : rows)
  {
    for (const uint32_t bypass : {0u, 1u})
    {
      SCOPED_TRACE(testing::Message() << row.what << ", bypass " << bypass);
      std::string bytes = state;
      row.damage(bytes);
      bytes += LE32(bypass);
      auto effect = MakeEffect();
      std::vector<char> before;
      ASSERT_TRUE(effect && effect->SaveState(before));
      EXPECT_EQ(effect->LoadState(std::vector<char>(bytes.begin(), bytes.end())), row.restores);
      std::vector<char> after;
      ASSERT_TRUE(effect->SaveState(after));
      if (row.restores)
        EXPECT_EQ(std::string(after.begin(), after.end()), settings + LE32(bypass));
      else
        EXPECT_EQ(after, before);
    }
  }
}
