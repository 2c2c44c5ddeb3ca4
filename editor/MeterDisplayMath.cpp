#include "editor/MeterDisplayMath.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{

// Levels below the bottom of the programme-peak dials read as the lowest mark.
constexpr double kPpmFloorDb = -48.0;
// BBC marks: 1 at -12 dB and 4 at the reference, 4 dB per mark above -12 dB and 36 dB
// between the marks 0 and 1 below it.
constexpr double kBbcLowSlope = 0.027777777777777776; // 1/36
constexpr double kBbcLowOffset = 1.3333333333333333;  // 4/3
constexpr double kBbcHighSlope = 0.25;
constexpr double kBbcHighOffset = 4.0;
constexpr double kBbcKneeDb = -12.0;
// A rounded readout above this takes the over-reference colour: any positive value in the
// PPM modes, from +0.1 dB in the others.
constexpr double kPpmOverThreshold = 0.0;
constexpr double kOverThreshold = 0.01;

ReadoutText TextOf(const char* literal)
{
  ReadoutText text;
  std::strncpy(text.chars.data(), literal, text.chars.size() - 1);
  return text;
}

// A value on the 0.1 grid, as every rounded readout is, written from its count of tenths
// with integer digits: the text the general formatting gives, at a fraction of its cost on
// each idle tick. False for any other value.
bool TenthsText(double value, char* first, char* last)
{
  const double tenths = std::nearbyint(value * 10.0);
  if (!(std::fabs(tenths) < 1e9) || tenths / 10.0 != value)
    return false;
  long long n = static_cast<long long>(tenths);
  if (std::signbit(value))
  {
    *first++ = '-';
    n = -n;
  }
  const std::to_chars_result r = std::to_chars(first, last, n / 10);
  if (r.ec != std::errc() || last - r.ptr < 3)
    return false;
  r.ptr[0] = '.';
  r.ptr[1] = static_cast<char>('0' + n % 10);
  r.ptr[2] = '\0';
  return true;
}

// One decimal, independent of the C locale.
ReadoutText TextOf(double value)
{
  ReadoutText text;
  char* last = text.chars.data() + text.chars.size() - 1;
  if (TenthsText(value, text.chars.data(), last))
    return text;
  const std::to_chars_result r = std::to_chars(text.chars.data(), last, value, std::chars_format::fixed, 1);
  *(r.ec == std::errc() ? r.ptr : text.chars.data()) = '\0';
  return text;
}

} // namespace

ChannelReading ReadChannel(const MeterState& state, int channel)
{
  constexpr auto relaxed = std::memory_order_relaxed;
  const MeterChannel& meter = state.mChannelMeters[channel];
  ChannelReading r;
  r.needleOut = meter.needleOut.load(relaxed);
  r.maxOut = meter.maxOut.load(relaxed);
  r.offsetGain = meter.offsetGain.load(relaxed);
  r.dbFactor = meter.dbFactor.load(relaxed);
  r.redEnvelope = state.mRedNeedles[channel].value.load(relaxed);
  r.ledEnvelope = state.mOverloadLeds[channel].value.load(relaxed);
  return r;
}

double DisplayReferenceDb(const MeterSettings& s)
{
  switch (s.mMeterMode)
  {
  case kMeterPeak: return s.mRefLevelPeak;
  case kMeterRms:
  case kMeterRmsPlus3: return s.mRefLevelRMS;
  case kMeterEbuMomentary:
  case kMeterEbuShortTerm: return s.mRefLevelEBU;
  case kMeterVU: return s.mRefLevelVU;
  case kMeterPpmBbc: return s.mRefLevelPPM;
  case kMeterPpmEbu: return s.mRefLevelEBUPPM;
  default: return 0.0;
  }
}

double RedEnvelopeDb(double envelopeValue)
{
  return envelopeValue > 0.0 ? kLnToDbFactor * std::log(envelopeValue) : kMeterSilenceDb;
}

double RoundReadoutDb(double db)
{
  return std::floor(10.0 * db + 0.5) / 10.0;
}

bool ReadoutIsOver(int meterMode, double readoutDb)
{
  return readoutDb > (IsPpmDisplayMode(meterMode) ? kPpmOverThreshold : kOverThreshold);
}

ReadoutText FormatReadout(int meterMode, double v)
{
  if (IsPpmDisplayMode(meterMode))
  {
    if (!(v >= kPpmFloorDb))
      return TextOf("0.0");
    if (meterMode == kMeterPpmEbu)
      return TextOf(v);
    return TextOf(v < kBbcKneeDb ? v * kBbcLowSlope + kBbcLowOffset : v * kBbcHighSlope + kBbcHighOffset);
  }
  if (v <= kMeterSilenceDb)
    return TextOf("-INF");
  return TextOf(v);
}

ChannelDisplay ComputeChannelDisplay(const ChannelReading& in, const MeterSettings& settings, int redNeedleMode,
                                     const NeedleScaleTable& vuScale, const NeedleScaleTable& ppmScale)
{
  const double refDb = DisplayReferenceDb(settings);
  const double needleDb = in.dbFactor * std::log(in.needleOut * in.offsetGain) - refDb;
  const double maxDb = in.dbFactor * std::log(in.maxOut * in.offsetGain) - refDb;
  const double redDb = RedEnvelopeDb(in.redEnvelope) - refDb;

  const NeedleScaleTable& scale = IsPpmDisplayMode(settings.mMeterMode) ? ppmScale : vuScale;
  ChannelDisplay d;
  d.needlePosition = NeedlePositionForLevel(scale, needleDb);
  d.maxPosition = NeedlePositionForLevel(scale, maxDb);
  d.redPosition = NeedlePositionForLevel(scale, redDb);
  if (redNeedleMode == 2)
    d.redNeedleValue = d.redPosition;
  else if (redNeedleMode == 1)
    d.redNeedleValue = d.maxPosition;
  d.ledValue = in.ledEnvelope;

  d.currentReadoutDb = RoundReadoutDb(redDb);
  d.maxReadoutDb = RoundReadoutDb(maxDb);
  d.currentOver = ReadoutIsOver(settings.mMeterMode, d.currentReadoutDb);
  d.maxOver = ReadoutIsOver(settings.mMeterMode, d.maxReadoutDb);
  d.currentText = FormatReadout(settings.mMeterMode, d.currentReadoutDb);
  d.maxText = FormatReadout(settings.mMeterMode, d.maxReadoutDb);
  return d;
}
