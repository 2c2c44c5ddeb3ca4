#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <memory>
#include <string>
#include <vector>

// The meters a user would pick instead, hosted in this process so that the benchmark times
// them on the same audio: LV2 plug-ins found through lilv (the x42 meters of Debian's
// x42-plugins), run in blocks of float audio with every control at its default.
class LV2Meter
{
public:
  // Loads `uri` at `sampleRate`; Valid() says whether the plug-in was found and instantiated.
  LV2Meter(LilvWorld* world, const char* uri, double sampleRate, int maxBlock);
  ~LV2Meter();
  LV2Meter(const LV2Meter&) = delete;
  LV2Meter& operator=(const LV2Meter&) = delete;

  bool Valid() const { return mInstance != nullptr; }
  // Runs one block of `nFrames` (at most maxBlock) from left/right.
  void Run(const float* left, const float* right, int nFrames);

private:
  static LV2_URID Map(LV2_URID_Map_Handle handle, const char* uri);

  struct AtomBuffer
  {
    LV2_Atom_Sequence sequence;
    unsigned char room[8192];
  };

  std::vector<std::string> mUris;
  LV2_URID_Map mMap{this, &LV2Meter::Map};
  LV2_Feature mMapFeature{LV2_URID__map, &mMap};
  const LV2_Feature* mFeatures[2] = {&mMapFeature, nullptr};
  LilvInstance* mInstance = nullptr;
  std::vector<float> mControls;
  std::vector<int> mAudioIn, mAudioOut;
  std::vector<std::vector<float>> mOutputs;
  std::vector<std::unique_ptr<AtomBuffer>> mAtomIn, mAtomOut;
  LV2_URID mSequenceType = 0;
  LV2_URID mChunkType = 0;
};
