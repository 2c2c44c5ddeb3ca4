#include "VstTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "framework/vst3/Vst3Strings.h"

using namespace Steinberg;

namespace
{
// The product keeps a folder of its own under the user's data folder: point it at a
// temporary folder before the bundle runs.
class ProductFolderEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    char pattern[] = "/tmp/qv-vst3-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    mDir = dir;
    setenv("XDG_DATA_HOME", mDir.c_str(), 1);
  }
  void TearDown() override
  {
    std::error_code ec;
    std::filesystem::remove_all(mDir, ec);
  }

private:
  std::string mDir;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ProductFolderEnvironment);
} // namespace

qvhost::HostModule& Bundle()
{
  static qvhost::HostModule module;
  if (!module.Factory())
  {
    std::string error;
    EXPECT_TRUE(module.Load(QV_BUNDLE_PATH, error)) << error;
  }
  return module;
}

std::string Hex(const Steinberg::TUID id)
{
  std::string text;
  char digits[3];
  for (int i = 0; i < 16; ++i)
  {
    std::snprintf(digits, sizeof(digits), "%02X", static_cast<unsigned>(static_cast<unsigned char>(id[i])));
    text += digits;
  }
  return text;
}

std::unique_ptr<qvhost::HostEffect> MakeBundleEffect(const std::string& hostName)
{
  std::string error;
  auto effect = qvhost::HostEffect::Create(Bundle().Factory(), hostName, error);
  EXPECT_TRUE(effect) << error;
  return effect;
}

// ---- RecordingPlug ----

const IPlugConfig& RecordingPlug::Config()
{
  static const IPlugConfig config = [] {
    IPlugConfig c;
    c.nParams = 3;
    c.channelIOStr = "1-1 2-2";
    c.pluginName = "Recording";
    return c;
  }();
  return config;
}

RecordingPlug::RecordingPlug()
  : IPlugBase(Config())
{
  GetParam(0)->InitDouble("Gain", 0.0, -12.0, 12.0, 0.1, "dB", 0, "A");
  GetParam(1)->InitEnum("Mode", 1, 3, "", 0, "B");
  GetParam(1)->SetDisplayText(0, "Low");
  GetParam(1)->SetDisplayText(1, "Mid");
  GetParam(1)->SetDisplayText(2, "High");
  GetParam(2)->InitInt("Count", 2, 0, 10, "", IParam::kFlagCannotAutomate, "A");
}

void RecordingPlug::OnParamChange(int paramIdx, EParamSource source, int sampleOffset)
{
  const IParam* param = GetParam(paramIdx);
  mParamCalls.push_back({paramIdx, source, sampleOffset, param ? param->Value() : 0.0});
}

void RecordingPlug::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  ++mBlocks;
  mLargestBlock = std::max(mLargestBlock, nFrames);
  mConnectedIn = NChannelsConnected(kInput);
  mConnectedOut = NChannelsConnected(kOutput);
  IPlugBase::ProcessBlock(inputs, outputs, nFrames);
}

// ---- AdapterHolder ----

AdapterHolder::AdapterHolder(RecordingPlug* recording)
  : adapter(new IPlugVST3(recording))
  , plug(recording)
{
}

AdapterHolder::~AdapterHolder()
{
  adapter->terminate();
  adapter->release();
}

tresult AdapterHolder::Initialize(const std::string& hostName)
{
  host = std::make_unique<qvhost::HostApplication>(hostName);
  return static_cast<Vst::IComponent*>(adapter)->initialize(host.get());
}

// ---- TestBlock ----

TestBlock::TestBlock(int nIn, int nOut, int nFrames, bool is64)
  : mIs64(is64)
  , mFrames(nFrames)
{
  const auto frames = static_cast<size_t>(std::max(nFrames, 1));
  mIn32.assign(static_cast<size_t>(nIn), std::vector<float>(frames, 0.0f));
  mOut32.assign(static_cast<size_t>(nOut), std::vector<float>(frames, 0.0f));
  mIn64.assign(static_cast<size_t>(nIn), std::vector<double>(frames, 0.0));
  mOut64.assign(static_cast<size_t>(nOut), std::vector<double>(frames, 0.0));
  for (auto& c : mIn32) mInPtr32.push_back(c.data());
  for (auto& c : mOut32) mOutPtr32.push_back(c.data());
  for (auto& c : mIn64) mInPtr64.push_back(c.data());
  for (auto& c : mOut64) mOutPtr64.push_back(c.data());
  mInBus.numChannels = nIn;
  mOutBus.numChannels = nOut;
  if (is64)
  {
    mInBus.channelBuffers64 = mInPtr64.data();
    mOutBus.channelBuffers64 = mOutPtr64.data();
  }
  else
  {
    mInBus.channelBuffers32 = mInPtr32.data();
    mOutBus.channelBuffers32 = mOutPtr32.data();
  }
  mData.symbolicSampleSize = is64 ? Vst::kSample64 : Vst::kSample32;
  mData.numSamples = nFrames;
  mData.numInputs = 1;
  mData.numOutputs = 1;
  mData.inputs = &mInBus;
  mData.outputs = &mOutBus;
}

void TestBlock::FillInput(int channel, double value)
{
  for (int i = 0; i < mFrames; ++i) SetInput(channel, i, value);
}

void TestBlock::SetInput(int channel, int frame, double value)
{
  if (mIs64)
    mIn64[static_cast<size_t>(channel)][static_cast<size_t>(frame)] = value;
  else
    mIn32[static_cast<size_t>(channel)][static_cast<size_t>(frame)] = static_cast<float>(value);
}

double TestBlock::Out(int channel, int frame) const
{
  return mIs64 ? mOut64[static_cast<size_t>(channel)][static_cast<size_t>(frame)]
               : mOut32[static_cast<size_t>(channel)][static_cast<size_t>(frame)];
}

double TestBlock::In(int channel, int frame) const
{
  return mIs64 ? mIn64[static_cast<size_t>(channel)][static_cast<size_t>(frame)]
               : mIn32[static_cast<size_t>(channel)][static_cast<size_t>(frame)];
}

// ---- ScriptedStream ----

tresult PLUGIN_API ScriptedStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
  const int readNo = mReads++;
  const int64 available = static_cast<int64>(mBytes.size()) - mPos;
  const int32 n = static_cast<int32>(std::clamp<int64>(available, 0, std::max(numBytes, 0)));
  if (n > 0) std::copy(mBytes.begin() + mPos, mBytes.begin() + mPos + n, static_cast<char*>(buffer));
  mPos += n;
  if (numBytesRead) *numBytesRead = n;
  const bool scriptedError = std::find(mErrorOnReads.begin(), mErrorOnReads.end(), readNo) != mErrorOnReads.end();
  if (scriptedError || (n == 0 && numBytes > 0 && mErrorPastEnd)) return kResultFalse;
  return kResultOk;
}

tresult PLUGIN_API ScriptedStream::seek(int64 pos, int32 mode, int64* result)
{
  int64 base = 0;
  if (mode == kIBSeekCur) base = mPos;
  else if (mode == kIBSeekEnd) base = static_cast<int64>(mBytes.size());
  mPos = std::clamp<int64>(base + pos, 0, static_cast<int64>(mBytes.size()));
  if (result) *result = mPos;
  return kResultOk;
}

tresult PLUGIN_API ScriptedStream::tell(int64* pos)
{
  if (pos) *pos = mPos;
  return kResultOk;
}

std::string Narrow(const Vst::TChar* text)
{
  return qv::vst3::UTF16ToUTF8(text, 128);
}
