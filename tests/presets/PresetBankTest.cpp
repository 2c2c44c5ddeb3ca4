#include "PresetTestSupport.h"
#include "presets/StateChunk.h"
#include "support/RecordingHost.h"

namespace
{
class PresetBankTest : public TempDataHome
{
protected:
  void SetUp() override
  {
    TempDataHome::SetUp();
    plug = std::make_unique<Quarvel2>();
  }
  double Value(int idx) const { return plug->GetParam(idx)->Value(); }

  // Recalls an entry the way the preset menu does, with or without the menu's filter.
  void Recall(const PresetEntry& entry, bool fromMenu)
  {
    plug->mPresetBank.mPresetMenuRecall = fromMenu;
    CopyPresetToSlot(*plug, entry, 0);
    plug->RestorePreset(0);
    plug->DirtyParametersFromUI();
    plug->mPresetBank.mPresetMenuRecall = false;
  }

  std::unique_ptr<Quarvel2> plug;
};

struct FactoryRow
{
  const char* name;
  int meterMode;
  double refRMS;
  double refEBUPPM;
};

// Every named preset sets the pre-gains, processing modes and delay to 0 and the other
// reference levels to 0, -23, -18, -18; "Init" is every default.
const FactoryRow kFactory[] = {
  {"Init", kModeVU, -12.0, -18.0},
  {"VU Standard", kModeVU, -12.0, -18.0},
  {"PPM (IIa - BBC)", kModePPMBBC, -20.0, -18.0},
  {"PPM (IIa - EBU)", kModePPMEBU, -20.0, -18.0},
  {"RMS K-12", kModeRMS3dB, -12.0, -18.0},
  {"RMS K-14", kModeRMS3dB, -14.0, -18.0},
  {"RMS K-20", kModeRMS3dB, -20.0, -18.0},
  {"RMS Standard", kModeRMS, 0.0, -18.0},
  {"RMS +3dB (AES-17)", kModeRMS3dB, 0.0, -18.0},
  {"EBUR128 ML", kModeEBUML, 0.0, -18.0},
  {"EBUR128 SL", kModeEBUSL, 0.0, -18.0},
  {"Peak Standard", kModePeak, 0.0, -18.0},
};
} // namespace

TEST_F(PresetBankTest, ConstructionBuildsTheTwelveFactoryPresetsAndTheDefault)
{
  const PresetBank& bank = plug->mPresetBank;
  ASSERT_EQ(bank.mFactoryPresets.size(), std::size(kFactory));
  for (size_t i = 0; i < bank.mFactoryPresets.size(); ++i)
  {
    EXPECT_EQ(bank.mFactoryPresets[i]->mName, kFactory[i].name);
    EXPECT_TRUE(bank.mFactoryPresets[i]->mInitialized);
    EXPECT_EQ(bank.mFactoryPresets[i]->mCategory, -1);
  }
  EXPECT_EQ(bank.mDefaultPreset.mName, "Init");
  EXPECT_TRUE(bank.mUserPresets.empty());
  EXPECT_STREQ(plug->GetPresetName(0), "Init");
  EXPECT_EQ(plug->GetPreset(0)->mChunk, bank.mDefaultPreset.mChunk);
  // Two instances build the same bytes: the chunks are a contract with saved projects.
  Quarvel2 other;
  EXPECT_EQ(other.mPresetBank.mFactoryPresets[5]->mChunk, bank.mFactoryPresets[5]->mChunk);
}

TEST_F(PresetBankTest, FactoryPresetsHoldTheirValues)
{
  for (size_t i = 0; i < std::size(kFactory); ++i)
  {
    const FactoryRow& row = kFactory[i];
    SCOPED_TRACE(row.name);
    SetNonDefaults(*plug);
    Recall(*plug->mPresetBank.mFactoryPresets[i], false);
    // The named values; every other parameter is at its default.
    std::vector<double> expected(kNumParams);
    for (int p = 0; p < kNumParams; ++p) expected[static_cast<size_t>(p)] = plug->GetParam(p)->GetDefault();
    expected[kMeterMode] = row.meterMode;
    expected[kRefLevelRMS] = row.refRMS;
    expected[kRefLevelEBUPPM] = row.refEBUPPM;
    expected[kRefLevelPeak] = 0.0;
    expected[kRefLevelEBU] = -23.0;
    expected[kRefLevelVU] = -18.0;
    expected[kRefLevelPPM] = -18.0;
    for (int p : {kPreGainLeft, kPreGainRight, kProcessingMode, kProcessingMode1, kDelay}) expected[static_cast<size_t>(p)] = 0.0;
    for (int p = 0; p < kNumParams; ++p) EXPECT_EQ(Value(p), expected[static_cast<size_t>(p)]) << plug->GetParam(p)->GetName();
    // The label is never part of a preset.
    EXPECT_EQ(plug->GetTrackLabel(), "Overheads");
    EXPECT_STREQ(plug->GetPresetName(0), row.name);
  }
}

TEST_F(PresetBankTest, MenuRecallChangesOnlyTheMeterModeAndReferenceLevels)
{
  SetNonDefaults(*plug);
  const PlugSnapshot before = PlugSnapshot::Of(*plug);
  Recall(*plug->mPresetBank.mFactoryPresets[5], true); // "RMS K-14"
  const double expected[] = {0.0, -23.0, -14.0, -18.0, -18.0, -18.0};
  for (int i = 0; i < kNumParams; ++i)
  {
    if (i == kMeterMode)
      EXPECT_EQ(Value(i), kModeRMS3dB);
    else if (i >= kRefLevelPeak && i <= kRefLevelEBUPPM)
      EXPECT_EQ(Value(i), expected[i - kRefLevelPeak]) << plug->GetParam(i)->GetName();
    else
      EXPECT_EQ(Value(i), before.values[static_cast<size_t>(i)]) << plug->GetParam(i)->GetName();
  }
  EXPECT_FALSE(plug->mPresetBank.mPresetMenuRecall);
}

TEST_F(PresetBankTest, ResetToDefaultSetsEveryParameterAndTellsTheHost)
{
  RecordingHost host;
  plug->SetAPIHost(&host);
  SetNonDefaults(*plug);
  Recall(plug->mPresetBank.mDefaultPreset, false);
  for (int i = 0; i < kNumParams; ++i) EXPECT_EQ(Value(i), plug->GetParam(i)->GetDefault()) << plug->GetParam(i)->GetName();
  EXPECT_EQ(plug->GetTrackLabel(), "Overheads");
  EXPECT_EQ(host.Count('p'), kNumParams);
  EXPECT_EQ(plug->mGuiScale, 1.0); // the mirrors followed
}

TEST_F(PresetBankTest, NamedPairsKeepTheLaterValueAndTreatTheNotSetMarkAsDefault)
{
  PresetEntry entry;
  FillPresetFromNamedParams(*plug, entry, "Pairs",
                            {{kDelay, 10.0}, {kDelay, 20.0}, {kPreGainLeft, kValueNotSet}, {kTheme, 3.9}});
  SetNonDefaults(*plug);
  Recall(entry, false);
  EXPECT_EQ(Value(kDelay), 20.0);
  EXPECT_EQ(Value(kPreGainLeft), 0.0);
  EXPECT_EQ(Value(kTheme), 3.0); // an enumeration takes the integer part
  EXPECT_EQ(entry.mCategory, -1);
}

TEST_F(PresetBankTest, WithoutItsOwnListTheBankFillsFreeFrameworkSlots)
{
  PresetBank bank;
  EXPECT_EQ(AddPresetWithCategory(*plug, bank, "Nowhere", 0, {}), nullptr); // slot 0 already holds "Init"
  plug->GetPreset(0)->mInitialized = false;
  PresetEntry* filled = AddPresetWithCategory(*plug, bank, std::string(400, 'x').c_str(), 0, {{kDelay, 5.0}});
  ASSERT_EQ(filled, plug->GetPreset(0));
  EXPECT_EQ(filled->mCategory, 0);
  EXPECT_EQ(filled->mName.size(), 255u);
  EXPECT_TRUE(bank.mFactoryPresets.empty());
}

TEST_F(PresetBankTest, CopyToAMissingSlotChangesNothing)
{
  const IPreset before = *plug->GetPreset(0);
  for (int slot : {-1, 1, 100}) CopyPresetToSlot(*plug, *plug->mPresetBank.mFactoryPresets[3], slot);
  EXPECT_EQ(plug->GetPreset(0)->mName, before.mName);
  EXPECT_EQ(plug->GetPreset(0)->mChunk, before.mChunk);
  EXPECT_FALSE(plug->RestorePreset(1));
}
