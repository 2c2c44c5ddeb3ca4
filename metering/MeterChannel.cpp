#include "metering/MeterChannel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "metering/MeterCoefficients.h"

namespace
{

// Storage sizes: the loudness window of 3 s is the longest any meter mode designs, the
// rectified-average window keeps 0.3 s in every meter mode. Sizing for them once per sample
// rate keeps mode and delay changes free of allocation.
constexpr double kSquareWindowStorageSeconds = 3.0;
constexpr double kAverageWindowStorageSeconds = 0.3;

// ITU-R BS.1770 pre-filter, first stage: high shelf, f0 = 1681.974450955532 Hz.
constexpr double kShelfPiF0 = 5284.078578647624;
constexpr double kShelfQ = 0.70717523695542;
constexpr double kShelfVh = 1.58486470113086;
constexpr double kShelfVb = 1.25872093023256;
constexpr double kShelfVl = 1.0;
// Second stage: high-pass, f0 = 38.13547087611304 Hz; Vh makes the numerator 1, -2, 1 at 48 kHz.
constexpr double kHighPassPiF0 = 119.80611514558424;
constexpr double kHighPassQ = 0.50032703732504;
constexpr double kHighPassVh = 1.00499489871469;

// Default VU coefficient: a = 0.23 s, 2*pi/0.23 = 27.31819698773733.
constexpr double kDefaultVURadPerSecond = 27.31819698773733;

void DesignKWeightingStage(KWeightingStage& stage, double piF0, double q, double vh, double vb, double vl,
                           double sampleRate)
{
  const double k = std::tan(piF0 / sampleRate);
  const double k2 = k * k;
  const double a0 = 1.0 + k / q + k2;
  stage.b0 = (vh + vb * k / q + vl * k2) / a0;
  stage.b1 = 2.0 * (vl * k2 - vh) / a0;
  stage.b2 = (vh - vb * k / q + vl * k2) / a0;
  stage.a1 = 2.0 * (k2 - 1.0) / a0;
  stage.a2 = (1.0 - k / q + k2) / a0;
}

// O(1) at any length, so that a mode change on the audio thread costs the same at any rate.
void ClearWindow(MeanSquareWindow& window)
{
  window.buffer[static_cast<size_t>(window.length - 1)] = 0.0;
  window.position = 0;
  std::fill_n(window.sums, kWindowClasses, 0.0);
  std::fill_n(window.counts, kWindowClasses, 0);
  window.mean = 0.0;
  window.running = 0;
  window.blockCounter = 0;
}

void DesignWindow(MeanSquareWindow& window, double seconds, double overlap, int halve, double sampleRate,
                  double storageSeconds)
{
  window.seconds = seconds;
  window.length = std::max(1, static_cast<int>(seconds * sampleRate));
  window.overlap = overlap;
  window.halve = halve;
  if (window.storageRate != sampleRate || static_cast<int>(window.buffer.size()) < window.length)
  {
    const int storage = std::max(window.length, static_cast<int>(storageSeconds * sampleRate));
    window.buffer.assign(static_cast<size_t>(storage), 0.0);
    window.storageRate = sampleRate;
  }
  ClearWindow(window);
}

void DesignVU(VUIntegrator& vu, double radPerSecond, double sampleRate)
{
  vu.k = (1.0 - std::exp(-radPerSecond / sampleRate)) * 0.5;
  vu.outputFactor = 2.356194490192345;
  vu.s1 = 0.0;
  vu.s2 = 0.0;
}

void DesignDelay(DelayLine& delay, int oneSecond, double delayMs, double sampleRate)
{
  if (delay.capacity != std::max(1, oneSecond))
  {
    delay.capacity = delay.length = std::max(1, oneSecond);
    delay.buffer.assign(static_cast<size_t>(delay.capacity), 0.0);
    delay.position = 0;
  }
  const int samples = static_cast<int>(delayMs / 1000.0 * sampleRate);
  delay.length = std::clamp(samples, 0, delay.capacity);
}

void ClearStage(KWeightingStage& stage)
{
  stage.x1 = stage.x2 = stage.y1 = stage.y2 = 0.0;
}

} // namespace

MeterChannel::MeterChannel()
{
  ConfigureMeterChannel(*this, kChannelRmsSum, 0.0, 0.3, 0.0, 0.3, 0.0, 44100.0, 0.0);
}

void ConfigureMeterChannel(MeterChannel& channel, int type, double windowSeconds, double attackSeconds,
                           double holdSeconds, double releaseSeconds, double offsetDb, double sampleRate,
                           double delayMs)
{
  const double fs = sampleRate;
  channel.type = type;
  channel.sampleRate = fs;

  // Window designs: 0.4 s (square) and 0.3 s (average), both overlapping by 3/4, unless the
  // type measures over a window of its own.
  double squareSeconds = 0.4, squareOverlap = 0.75;
  int squareHalve = 0;
  double averageSeconds = 0.3, averageOverlap = 0.75;

  DesignVU(channel.vu, kDefaultVURadPerSecond, fs);
  channel.attackCoef = 0.0;
  channel.releaseCoef = 0.0;
  channel.holdSamples = 0;

  switch (type)
  {
  case kChannelRmsSum:
  case kChannelRms:
    channel.attackCoef = SmoothingCoefficient(attackSeconds, fs);
    channel.releaseCoef = SmoothingCoefficient(releaseSeconds, fs);
    squareSeconds = windowSeconds;
    squareOverlap = 1.0;
    squareHalve = type == kChannelRms ? 1 : 0;
    break;
  case kChannelLoudnessShort:
  case kChannelLoudnessLong:
    squareSeconds = windowSeconds;
    squareOverlap = -100.0 / (1000.0 * windowSeconds) + 1.0; // a block end every 0.1 s
    break;
  case kChannelVU:
    DesignVU(channel.vu, 2.0 * std::numbers::pi / windowSeconds, fs);
    break;
  case kChannelAverage:
    channel.attackCoef = SmoothingCoefficient(attackSeconds, fs, 345.0);
    channel.releaseCoef = SmoothingCoefficient(releaseSeconds, fs, 345.0);
    averageSeconds = windowSeconds;
    averageOverlap = 1.0;
    break;
  case kChannelPeak:
    channel.attackCoef = SmoothingCoefficient(attackSeconds, fs);
    channel.releaseCoef = SmoothingCoefficient(releaseSeconds, fs);
    break;
  case kChannelVUBallistic:
    channel.attackCoef = SmoothingCoefficient(attackSeconds, fs, 345.0);
    channel.releaseCoef = SmoothingCoefficient(releaseSeconds, fs, 345.0);
    DesignVU(channel.vuAlt, 2.0 * std::numbers::pi / windowSeconds, fs);
    break;
  case kChannelPPM:
    channel.ppm.attackFast = 1200.0 / fs;
    channel.ppm.attackSlow = 860.0 / fs;
    channel.ppm.decay = 1.0 - 1.0 / fs;
    channel.ppm.outputFactor = 0.5141;
    break;
  default:
    break;
  }
  DesignWindow(channel.squareWindow, squareSeconds, squareOverlap, squareHalve, fs, kSquareWindowStorageSeconds);
  DesignWindow(channel.averageWindow, averageSeconds, averageOverlap, 0, fs, kAverageWindowStorageSeconds);

  channel.holdSamples = static_cast<int>(holdSeconds * fs);

  DesignKWeightingStage(channel.shelfA, kShelfPiF0, kShelfQ, kShelfVh, kShelfVb, kShelfVl, fs);
  DesignKWeightingStage(channel.shelfB, kShelfPiF0, kShelfQ, kShelfVh, kShelfVb, kShelfVl, fs);
  DesignKWeightingStage(channel.highPassA, kHighPassPiF0, kHighPassQ, kHighPassVh, 0.0, 0.0, fs);
  DesignKWeightingStage(channel.highPassB, kHighPassPiF0, kHighPassQ, kHighPassVh, 0.0, 0.0, fs);

  channel.dbFactor.store(kLnToDbFactor, std::memory_order_relaxed);
  channel.offsetGain.store(offsetDb < 144.0 ? std::exp(-kDbToLnFactor * offsetDb) : 0.0, std::memory_order_relaxed);

  const int oneSecond = static_cast<int>(fs);
  DesignDelay(channel.delayA, oneSecond, delayMs, fs);
  DesignDelay(channel.delayB, oneSecond, delayMs, fs);

  ClearMeterChannelState(channel);
}

void ClearMeterChannelState(MeterChannel& channel)
{
  channel.needleState = 0;
  channel.riseCounter = 0;
  ClearStage(channel.shelfA);
  ClearStage(channel.highPassA);
  ClearStage(channel.shelfB);
  ClearStage(channel.highPassB);
  channel.needle = 0.0;
  channel.needleMax = 0.0;
  channel.needleOut.store(0.0, std::memory_order_relaxed);
  channel.maxOut.store(0.0, std::memory_order_relaxed);
  ClearWindow(channel.squareWindow);
  ClearWindow(channel.averageWindow);
  channel.vu.s1 = channel.vu.s2 = 0.0;
  channel.ppm.u = channel.ppm.w = 0.0;
}
