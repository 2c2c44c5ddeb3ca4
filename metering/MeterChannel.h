#pragma once

#include <atomic>
#include <vector>

// One measuring channel of the level meter and the records it is built from.
//
// Lifecycle contract:
//  - A channel is constructed designed as type 0 at 44100 Hz and is re-designed with
//    ConfigureMeterChannel. A design allocates only when the sample rate of the design
//    differs from the one its storage was sized for (or a window longer than 3 s is asked
//    for): every meter mode then re-designs at the same rate without touching the heap.
//  - ConfigureMeterChannel and ClearMeterChannelState run on the main thread before
//    processing starts, or on either thread while the owner's processing lock is held.
//  - The per-sample step (MeterSample.h) runs on the audio thread under that lock.
//  - needleOut, maxOut, offsetGain and dbFactor are read by the display without the lock,
//    one whole value each; everything else belongs to the holder of the lock.

// One second-order section in direct form I (coefficients already divided by a0).
struct KWeightingStage
{
  double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

// Classes of the values a window holds, by size. Each class keeps a running sum of its own, so
// that a value far beyond any audio (a clamped spike) leaves no rounding error in the sum of
// ordinary values, and a class whose values have all left the window sums to exactly 0.
enum EWindowValueClass
{
  kWindowTiny = 0,     // below 1e-30: the K-weighting's anti-denormal floor, far below -300 dB
  kWindowOrdinary = 1, // every level audio reaches, pre-gains included
  kWindowHuge = 2,     // above 1e6: only absurd samples and their filter ringing
  kWindowClasses = 3
};

// Sliding window with running sums. `buffer` may hold more than `length` values: it is sized
// for the longest design at `storageRate`, and only the first `length` are used. A clear
// leaves the buffer as it is but for its last slot: while the window fills, the only slot
// read before it is written again is the last one, on the sample that completes the window.
struct MeanSquareWindow
{
  std::vector<double> buffer;
  double seconds = 0.0;
  int length = 1;
  double overlap = 0.0; // a block ends every (1 - overlap)*length samples (average update)
  int position = 0;
  double sums[kWindowClasses] = {0.0, 0.0, 0.0};
  int counts[kWindowClasses] = {0, 0, 0}; // non-zero values of each class in the window
  double mean = 0.0;
  int running = 0; // 0 while the buffer fills for the first time
  int blockCounter = 0;
  int halve = 0; // 1: the square update halves x^2 + y^2
  double storageRate = 0.0;
};

// Two-pole VU integrator.
struct VUIntegrator
{
  double s1 = 0.0, s2 = 0.0;
  double k = 0.0;
  double outputFactor = 2.356194490192345; // 3*pi/4
};

// Fast and slow programme-peak integrators.
struct PPMIntegrator
{
  double u = 0.0, w = 0.0;
  double attackFast = 0.0; // 1200/fs
  double attackSlow = 0.0; // 860/fs
  double decay = 0.0;      // 1 - 1/fs
  double outputFactor = 0.5141;
};

// Delay of up to one second; length 0 passes the input through.
struct DelayLine
{
  std::vector<double> buffer;
  int capacity = 0;
  int length = 0;
  int position = 0;
};

struct MeterChannel
{
  MeterChannel();
  MeterChannel(const MeterChannel&) = delete;
  MeterChannel& operator=(const MeterChannel&) = delete;

  double sampleRate = 0.0;
  double attackCoef = 0.0;
  double releaseCoef = 0.0;
  int holdSamples = 0;
  int holdCounter = 0;
  int needleState = 0; // 0 attack, 1 holding, 2 releasing
  int riseCounter = 0;
  double riseSteps[4] = {0.0, 0.0, 0.0, 0.0}; // stepped ballistics (type 9), dB per sample
  double fallStep = 0.0;
  double needle = 0.0;
  double needleMax = 0.0;
  std::atomic<double> needleOut{0.0};
  std::atomic<double> maxOut{0.0};
  KWeightingStage shelfA, highPassA;
  KWeightingStage shelfB, highPassB;
  MeanSquareWindow squareWindow;
  VUIntegrator vu;
  MeanSquareWindow averageWindow;
  PPMIntegrator ppm;
  VUIntegrator vuAlt;
  int type = 0;
  std::atomic<double> dbFactor{8.685889638065037};
  std::atomic<double> offsetGain{1.0};
  DelayLine delayA, delayB;
};

// Channel types.
enum EMeterChannelType
{
  kChannelRmsSum = 0,        // RMS of x^2 + y^2
  kChannelRms = 1,           // RMS of (x^2 + y^2)/2
  kChannelLoudnessShort = 2, // K-weighted loudness, short window
  kChannelLoudnessLong = 3,  // K-weighted loudness, long window
  kChannelVU = 4,
  kChannelAverage = 5,       // rectified average, sine reads its peak
  kChannelPeak = 6,          // sample peak
  kChannelVUBallistic = 7,   // VU with 345^ ballistics
  kChannelPPM = 8,
  kChannelAverageStepped = 9 // rectified average, stepped ballistics
};

// Designs the channel and clears its measuring state. Times in seconds, offset in dB,
// delay in milliseconds.
void ConfigureMeterChannel(MeterChannel& channel, int type, double windowSeconds, double attackSeconds,
                           double holdSeconds, double releaseSeconds, double offsetDb, double sampleRate,
                           double delayMs);

// Clears what a reset clears: ballistics, K-weighting states, needle values, both windows,
// the vu and ppm integrators. The delay lines and vuAlt keep their contents.
void ClearMeterChannelState(MeterChannel& channel);
