// The state the host keeps in its project: the plug-in's state chunk, then the bypass flag.
#include <algorithm>

#include "framework/plug/HostLookup.h"
#include "framework/vst3/IPlugVST3.h"
#include "framework/vst3/Vst2Import.h"
#include "framework/vst3/Vst3Guard.h"
#include "pluginterfaces/base/ibstream.h"

using namespace Steinberg;
using qv::vst3::Guarded;

namespace
{
constexpr int32 kReadBlockSize = 128;

// Hosts whose streams may report an error on a read that still delivered bytes.
bool ReadsPastErrors(EHost host)
{
  return host == kHostWaveLab || host == kHostWaveLabElements;
}
} // namespace

tresult PLUGIN_API IPlugVST3::getState(IBStream* state)
{
  Tick_ui();
  if (!state) return kInvalidArgument;
  return Guarded([&] {
    IByteChunk chunk;
    if (!mPlug->SerializeState(chunk)) return kResultFalse;
    const int32 bypassed = mPlug->GetBypassed() ? 1 : 0;
    chunk.Put(&bypassed);
    int32 written = 0;
    if (state->write(chunk.GetData(), chunk.Size(), &written) != kResultOk || written != chunk.Size()) return kResultFalse;
    return kResultOk;
  });
}

tresult PLUGIN_API IPlugVST3::setState(IBStream* state)
{
  Tick_ui();
  if (!state) return kInvalidArgument;
  return Guarded([&] {
    tresult answer = kResultFalse;
    if (ImportVst2State_ui(*mPlug, state, [this](bool bypassed) { FinishRestore_ui(bypassed); }, answer)) return answer;
    return RestoreState_ui(state);
  });
}

tresult IPlugVST3::RestoreState_ui(IBStream* stream)
{
  stream->seek(0, IBStream::kIBSeekSet, nullptr);
  IByteChunk chunk;
  const bool readPastErrors = ReadsPastErrors(mPlug->GetHost());
  char block[kReadBlockSize];
  for (;;)
  {
    int32 nRead = 0;
    const tresult result = stream->read(block, kReadBlockSize, &nRead);
    if (nRead <= 0) break;
    if (result != kResultOk && !readPastErrors) break;
    chunk.PutBytes(block, std::min(nRead, kReadBlockSize));
  }
  const int pos = mPlug->UnserializeState(chunk, 0);
  if (pos <= 0) return kResultFalse;
  stream->seek(pos, IBStream::kIBSeekSet, nullptr);
  int32 bypassed = 0;
  int32 nRead = 0;
  if (stream->read(&bypassed, sizeof(bypassed), &nRead) != kResultOk)
  {
    // The plug-in holds the restored values: the editor follows even though the answer is false.
    mPlug->OnRestoreState();
    return kResultFalse;
  }
  // A flag that is not all there (the stream ends before or inside it) is no flag: the
  // instance keeps its bypass.
  FinishRestore_ui(nRead == static_cast<int32>(sizeof(bypassed)) ? bypassed != 0 : mPlug->GetBypassed());
  return kResultOk;
}

void IPlugVST3::FinishRestore_ui(bool bypassed)
{
  // The parameter objects read their values from the plug-in's parameters; only the
  // bypass parameter keeps its own.
  mPlug->SetBypassed(bypassed);
  mPlug->OnRestoreState();
}
