// The host's project state saved and restored through the real bundle, as a host does.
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
