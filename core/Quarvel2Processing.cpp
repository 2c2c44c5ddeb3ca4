// The audio path of the plug-in and the measuring state's set-up: the framework's
// ProcessBlock and OnReset hooks, and the reconfigurations the parameter handler asks for.
#include "core/Quarvel2.h"

#include "metering/MeterBlock.h"

// The mirrors the metering reads, taken once per block or per reconfiguration so that a
// change arriving from the other thread meanwhile cannot split a block.
MeterSettings SnapshotMeterSettings(const Quarvel2& p)
{
  constexpr auto relaxed = std::memory_order_relaxed;
  MeterSettings s;
  s.mMeterMode = p.mMeterMode.load(relaxed);
  s.mLayout = p.mLayout.load(relaxed);
  s.mProcessingMode = p.mProcessingMode.load(relaxed);
  s.mProcessingMode1 = p.mProcessingMode1.load(relaxed);
  s.mPreGainLeft = p.mPreGainLeft.load(relaxed);
  s.mPreGainRight = p.mPreGainRight.load(relaxed);
  s.mRefLevelPeak = p.mRefLevelPeak.load(relaxed);
  s.mRefLevelEBU = p.mRefLevelEBU.load(relaxed);
  s.mRefLevelRMS = p.mRefLevelRMS.load(relaxed);
  s.mRefLevelVU = p.mRefLevelVU.load(relaxed);
  s.mRefLevelPPM = p.mRefLevelPPM.load(relaxed);
  s.mRefLevelEBUPPM = p.mRefLevelEBUPPM.load(relaxed);
  s.mOLLedMode = p.mOLLedMode.load(relaxed);
  s.mOLLedLevel = p.mOLLedLevel.load(relaxed);
  s.mDawSync = p.mDawSync.load(relaxed);
  s.mDelayMs = p.mDelayMs.load(relaxed);
  s.mNeedleHoldMs = p.mNeedleHoldMs.load(relaxed);
  s.mFps = p.mFps;
  return s;
}

// Constructor step: the framework's sample rate and block size (44100 Hz and 0 until the
// host's set-up), then LEDs, maxima, silence threshold, refresh intervals and both channels.
void Quarvel2::InitMeterState()
{
  mMeter.mSampleRate = GetSampleRate();
  mMeter.mBlockSize = GetBlockSize();
  ::InitMeterState(mMeter, SnapshotMeterSettings(*this));
}

void Quarvel2::Reconfigure(unsigned what, bool onAudioThread)
{
  if (onAudioThread)
  {
    mPendingReconfig.fetch_or(what, std::memory_order_release);
    return;
  }
  std::lock_guard<std::mutex> lock(mProcessingMutex);
  ApplyReconfig(what);
}

void Quarvel2::ApplyReconfig(unsigned what)
{
  // A mode's design includes the red needles.
  if (what & kReconfigMeterMode)
    ::ApplyMeterMode(mMeter, SnapshotMeterSettings(*this));
  else if (what & kReconfigRedNeedles)
    DesignRedNeedles(mMeter, mNeedleHoldMs.load(std::memory_order_relaxed));
  if (what & kReconfigAudioSetup)
    ApplyAudioSetup(mMeter, SnapshotMeterSettings(*this), GetSampleRate(), GetBlockSize());
}

void Quarvel2::RequestReset()
{
  mMeter.mResetRequested.store(true, std::memory_order_release);
}

double Quarvel2::GetMaxReadout(int channel) const
{
  return mMeter.mMaxReadout[channel].load(std::memory_order_relaxed);
}

void Quarvel2::ClearMaxReadout(int channel)
{
  mMeter.mMaxReadout[channel].store(kMeterSilenceDb, std::memory_order_relaxed);
}

void Quarvel2::OnReset()
{
  // setProcessing may call this on the audio thread, which must not wait: a held lock leaves
  // the set-up to the next block that gets it (before that block measures anything).
  std::unique_lock<std::mutex> lock(mProcessingMutex, std::try_to_lock);
  if (!lock.owns_lock())
  {
    mPendingReconfig.fetch_or(kReconfigAudioSetup, std::memory_order_release);
    return;
  }
  ApplyReconfig(kReconfigAudioSetup);
}

void Quarvel2::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  const int nInputs = NChannelsConnected(kInput);
  const int nOutputs = NChannelsConnected(kOutput);
  std::unique_lock<std::mutex> lock(mProcessingMutex, std::try_to_lock);
  if (!lock.owns_lock())
  {
    PassMeterBlockAudio(mMeter, SnapshotMeterSettings(*this), inputs, outputs, nFrames, nInputs, nOutputs);
    return;
  }
  if (const unsigned pending = mPendingReconfig.exchange(0, std::memory_order_acquire))
    ApplyReconfig(pending);
  const ITimeInfo& time = GetTimeInfo();
  ProcessMeterBlock(mMeter, SnapshotMeterSettings(*this), MeterTransport{time.mTempo, time.mTransportIsRunning},
                    inputs, outputs, nFrames, nInputs, nOutputs);
  PaceDisplayRefresh(mMeter, nFrames);
}
