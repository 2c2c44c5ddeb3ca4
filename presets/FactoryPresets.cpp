#include "presets/PresetBank.h"
#include "presets/Quarvel2Params.h"

namespace
{
struct FactoryPreset
{
  const char* mName;
  int mMeterMode;
  double mRefLevelRMS;
};

// The named presets after "Init", in menu order. The three K-system presets measure RMS +3 dB.
constexpr FactoryPreset kNamedPresets[] = {
  {"VU Standard", kModeVU, -12.0},
  {"PPM (IIa - BBC)", kModePPMBBC, -20.0},
  {"PPM (IIa - EBU)", kModePPMEBU, -20.0},
  {"RMS K-12", kModeRMS3dB, -12.0},
  {"RMS K-14", kModeRMS3dB, -14.0},
  {"RMS K-20", kModeRMS3dB, -20.0},
  {"RMS Standard", kModeRMS, 0.0},
  {"RMS +3dB (AES-17)", kModeRMS3dB, 0.0},
  {"EBUR128 ML", kModeEBUML, 0.0},
  {"EBUR128 SL", kModeEBUSL, 0.0},
  {"Peak Standard", kModePeak, 0.0},
};
} // namespace

int MakeFactoryPresets(IPlugBase& plug, PresetBank& bank)
{
  FillPresetFromNamedParams(plug, bank.mDefaultPreset, "Init", {});
  AddPresetFromNamedParams(plug, bank, "Init", {});
  if (bank.mUseOwnPresetList) CopyPresetToSlot(plug, bank.mDefaultPreset, 0);

  int count = 1;
  for (const FactoryPreset& preset : kNamedPresets)
  {
    std::vector<NamedParam> pairs = {
      {kMeterMode, preset.mMeterMode}, {kPreGainLeft, 0.0}, {kPreGainRight, 0.0}, {kProcessingMode, 0.0},
      {kProcessingMode1, 0.0}, {kRefLevelPeak, 0.0}, {kRefLevelEBU, -23.0}, {kRefLevelRMS, preset.mRefLevelRMS},
      {kRefLevelVU, -18.0}, {kRefLevelPPM, -18.0}, {kDelay, 0.0}};
    // Only the EBU programme-meter preset sets its own reference level; the others keep the default.
    if (preset.mMeterMode == kModePPMEBU) pairs.push_back({kRefLevelEBUPPM, -18.0});
    AddPresetFromNamedParams(plug, bank, preset.mName, pairs);
    ++count;
  }
  return count;
}
