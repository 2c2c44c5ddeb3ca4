#pragma once

#include <array>
#include <optional>

#include "metering/MeterState.h"
#include "metering/NeedleScaleTable.h"

// What the meter display shows, computed from the engine's published values without any
// editor: levels relative to the meter mode's reference, needle positions, readout values,
// their colour choice and their texts. Pure and allocation-free, so the idle handler can run
// it up to 50 times a second on the main thread.

// One channel's published values, each read once as a whole value.
struct ChannelReading
{
  double needleOut = 0.0;
  double maxOut = 0.0;
  double offsetGain = 1.0;
  double dbFactor = kLnToDbFactor;
  double redEnvelope = 0.0; // the red-needle envelope's value
  double ledEnvelope = 0.0; // the overload-LED envelope's value
};

// Channel 0 (A) or 1 (B) of the measuring state, read without the processing lock.
ChannelReading ReadChannel(const MeterState& state, int channel);

inline bool IsPpmDisplayMode(int meterMode)
{
  return meterMode == kMeterPpmBbc || meterMode == kMeterPpmEbu;
}

// The level in dB that reads 0 on the dial of settings.mMeterMode; 0 for an unknown mode.
double DisplayReferenceDb(const MeterSettings& settings);

// The red-needle envelope in dB; an envelope at 0 (or below) is the silence floor, -144.
double RedEnvelopeDb(double envelopeValue);

// A readout's value: dB to the nearest 0.1, halves rounded up.
double RoundReadoutDb(double db);

// Whether a rounded readout value takes the over-reference colour.
bool ReadoutIsOver(int meterMode, double readoutDb);

// A readout's text: "-INF" at -144 and below in the modes up to VU; in both PPM modes every
// level below -48 reads "0.0", and the BBC mode shows its mark number instead of dB.
struct ReadoutText
{
  std::array<char, 32> chars{};
  const char* c_str() const { return chars.data(); }
};
ReadoutText FormatReadout(int meterMode, double readoutDb);

// Everything the display sets for one channel.
struct ChannelDisplay
{
  double needlePosition = 0.0;
  double maxPosition = 0.0;
  double redPosition = 0.0;
  // The red needle's new value by "Red Needle Mode"; none while it is Off, so the control
  // stays where it was last set.
  std::optional<double> redNeedleValue;
  double ledValue = 0.0;
  double currentReadoutDb = 0.0; // the red-needle envelope, rounded
  double maxReadoutDb = 0.0;     // the maximum since the last clear, rounded
  bool currentOver = false;
  bool maxOver = false;
  ReadoutText currentText;
  ReadoutText maxText;
};

// redNeedleMode: "Red Needle Mode", 0 Off, 1 Max, 2 Current.
ChannelDisplay ComputeChannelDisplay(const ChannelReading& reading, const MeterSettings& settings, int redNeedleMode,
                                     const NeedleScaleTable& vuScale, const NeedleScaleTable& ppmScale);
