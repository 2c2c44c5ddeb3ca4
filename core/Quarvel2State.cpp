#include "core/Quarvel2.h"
#include "presets/StateChunk.h"

bool Quarvel2::SerializeState(IByteChunk& chunk) const
{
  return WriteStateChunk(*this, mTrackLabel, chunk);
}

int Quarvel2::UnserializeState(const IByteChunk& chunk, int startPos)
{
  return ReadStateChunk(*this, mTrackLabel, chunk, startPos, mPresetBank.mPresetMenuRecall, mSelectedParams);
}
