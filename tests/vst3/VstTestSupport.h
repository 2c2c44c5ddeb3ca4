#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/plug/IPlugBase.h"
#include "framework/vst3/IPlugVST3.h"
#include "HostApplication.h"
#include "HostEffect.h"
#include "HostModule.h"
#include "pluginterfaces/base/ibstream.h"

// ---- the real bundle ----

// The bundle module, loaded once for the test process.
qvhost::HostModule& Bundle();

// A class identifier as hosts write it: the 16 bytes in order, two upper-case hex digits each.
std::string Hex(const Steinberg::TUID id);

// An instance of the real effect with the given host name.
std::unique_ptr<qvhost::HostEffect> MakeBundleEffect(const std::string& hostName = "qvhost test");

// ---- a small product for looking inside the adapter ----

// Records what the adapter asks of the plug-in. Channel configurations "1-1 2-2" like the
// real product; three parameters in two groups.
class RecordingPlug : public IPlugBase
{
public:
  struct ParamCall
  {
    int idx;
    EParamSource source;
    int offset;
    double value;
  };

  RecordingPlug();
  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override;
  void OnReset() override { ++mResets; }
  void OnIdle() override { ++mIdles; }
  void ProcessBlock(double** inputs, double** outputs, int nFrames) override;

  static const IPlugConfig& Config();

  std::vector<ParamCall> mParamCalls;
  int mResets = 0;
  int mIdles = 0;
  int mBlocks = 0;
  int mLargestBlock = 0;
  int mConnectedIn = -1;
  int mConnectedOut = -1;
};

// The adapter over a RecordingPlug; released when the holder goes.
struct AdapterHolder
{
  explicit AdapterHolder(RecordingPlug* plug = new RecordingPlug());
  ~AdapterHolder();
  AdapterHolder(const AdapterHolder&) = delete;
  AdapterHolder& operator=(const AdapterHolder&) = delete;

  // initialize with a host context naming `hostName`.
  Steinberg::tresult Initialize(const std::string& hostName);

  IPlugVST3* adapter;
  RecordingPlug* plug;
  std::unique_ptr<qvhost::HostApplication> host;
};

// Audio buffers for one process call: one input and one output bus of the given channel
// counts, 32- or 64-bit, planar, with the host's pointers exposed for tampering.
class TestBlock
{
public:
  TestBlock(int nIn, int nOut, int nFrames, bool is64);

  Steinberg::Vst::ProcessData& Data() { return mData; }
  Steinberg::Vst::AudioBusBuffers& InBus() { return mInBus; }
  Steinberg::Vst::AudioBusBuffers& OutBus() { return mOutBus; }
  void FillInput(int channel, double value);
  double Out(int channel, int frame) const;
  double In(int channel, int frame) const;
  void SetInput(int channel, int frame, double value);

private:
  bool mIs64;
  int mFrames;
  std::vector<std::vector<float>> mIn32, mOut32;
  std::vector<std::vector<double>> mIn64, mOut64;
  std::vector<float*> mInPtr32, mOutPtr32;
  std::vector<double*> mInPtr64, mOutPtr64;
  Steinberg::Vst::AudioBusBuffers mInBus, mOutBus;
  Steinberg::Vst::ProcessData mData;
};

// A read-only stream over bytes that can report a read error on chosen reads while still
// delivering their bytes, and an error for reads past the end.
class ScriptedStream : public Steinberg::IBStream
{
public:
  explicit ScriptedStream(std::vector<char> bytes) : mBytes(std::move(bytes)) {}
  virtual ~ScriptedStream() = default;

  std::vector<int> mErrorOnReads;   // 0-based read numbers answered kResultFalse
  bool mErrorPastEnd = false;       // a read that finds no bytes reports kResultFalse

  Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
  Steinberg::tresult PLUGIN_API write(void*, Steinberg::int32, Steinberg::int32*) override { return Steinberg::kResultFalse; }
  Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
  Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override;
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
  {
    *obj = nullptr;
    return Steinberg::kNoInterface;
  }
  Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
  Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
  std::vector<char> mBytes;
  Steinberg::int64 mPos = 0;
  int mReads = 0;
};

// ASCII to and from the interfaces' UTF-16 fields.
std::string Narrow(const Steinberg::Vst::TChar* text);
