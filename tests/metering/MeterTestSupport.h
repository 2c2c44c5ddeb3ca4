/*
 * Builds test signals and drives a meter through ProcessMeterBlock block by block, the way a host
 * would. Sine, Constant and Append make sample buffers at 48 kHz unless told otherwise, and
 * Settings fills the four mode and layout fields of a MeterSettings. MeterRig owns one MeterState
 * and initialises it once in its constructor. Run never resets that state, so successive runs
 * continue from where the meter was left. Reading and MaxReading scale values loaded from one
 * channel after a run.
 */
#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "metering/MeterBlock.h"

namespace metertest
{

inline std::vector<double> Sine(double frequency, double amplitude, double seconds, double sampleRate = 48000.0)
{
  // The sample count is seconds times rate, truncated: 0.5 s at 48000 Hz gives 24000 samples, and
  // the phase starts at zero.
  std::vector<double> out(static_cast<size_t>(seconds * sampleRate));
  for (size_t n = 0; n < out.size(); ++n)
    out[n] = amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(n) / sampleRate);
  return out;
}

inline std::vector<double> Constant(double value, double seconds, double sampleRate = 48000.0)
{
  return std::vector<double>(static_cast<size_t>(seconds * sampleRate), value);
}

inline void Append(std::vector<double>& to, const std::vector<double>& more)
{
  to.insert(to.end(), more.begin(), more.end());
}

inline double Db(double v)
{
  // Gives -inf for 0 and NaN for a negative value, as std::log10 does.
  return 20.0 * std::log10(v);
}

// A meter with its settings, fed through the block path in blocks of `blockSize`.
struct MeterRig
{
  explicit MeterRig(const MeterSettings& s = MeterSettings{}, double sampleRate = 48000.0)
    : settings(s), state(std::make_unique<MeterState>())
  {
    state->mSampleRate = sampleRate;
    // The rate is stored before InitMeterState runs, so the initialisation already sees this rig's
    // rate.
    InitMeterState(*state, settings);
  }

  // Runs both inputs through the meter; the outputs come back in outL/outR.
  void Run(const std::vector<double>& l, const std::vector<double>& r, int nIn = 2, int nOut = 2,
           int blockSize = 512, MeterTransport transport = {})
  {
    // Both outputs are sized from l and pre-filled with outputFill, so any sample the meter leaves
    // unwritten keeps that marker value; r must be at least as long as l.
    outL.assign(l.size(), outputFill);
    outR.assign(l.size(), outputFill);
    for (size_t start = 0; start < l.size(); start += static_cast<size_t>(blockSize))
    {
      // The last block takes what is left: 1000 samples with blockSize 512 run as 512 then 488.
      // blockSize must be positive or the loop never advances.
      const int n = static_cast<int>(std::min(l.size() - start, static_cast<size_t>(blockSize)));
      double* in[2] = {const_cast<double*>(l.data() + start), const_cast<double*>(r.data() + start)};
      double* out[2] = {outL.data() + start, outR.data() + start};
      ProcessMeterBlock(*state, settings, transport, in, out, n, nIn, nOut);
    }
  }

  void Run(const std::vector<double>& both) { Run(both, both); }

  // needleOut times offsetGain: the level the display and the overload test see.
  double Reading(int c = 0) const
  {
    const MeterChannel& ch = state->mChannelMeters[c];
    return ch.needleOut.load() * ch.offsetGain.load();
  }

  double MaxReading(int c = 0) const
  {
    const MeterChannel& ch = state->mChannelMeters[c];
    return ch.maxOut.load() * ch.offsetGain.load();
  }

  MeterSettings settings;
  std::unique_ptr<MeterState> state;
  std::vector<double> outL, outR;
  double outputFill = 0.0; // what the output buffers hold before a run
};

inline MeterSettings Settings(int meterMode, int layout = kMeterLayoutSingle, int processingMode = 0,
                              int processingMode1 = 0)
{
  MeterSettings s;
  s.mMeterMode = meterMode;
  s.mLayout = layout;
  s.mProcessingMode = processingMode;
  s.mProcessingMode1 = processingMode1;
  return s;
}

} // namespace metertest
