#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/plug/IByteChunk.h"
#include "framework/plug/IEditorDelegate.h"
#include "framework/plug/IParam.h"
#include "framework/plug/IPlugConfig.h"
#include "framework/plug/IPlugConstants.h"

// Host identifier: -1 until the host named itself, 0 for an unknown name, 1..68 known hosts.
using EHost = int;

// The host's transport for the current block, copied by the host API layer.
struct ITimeInfo
{
  double mTempo = -1.0; // -1: the host gave no process context
  bool mTransportIsRunning = false;
  double mSamplePos = 0.0;
  double mPPQPos = 0.0;
};

// One channel configuration: the channel count of each input bus and each output bus.
struct IOConfig
{
  std::vector<int> mInputBusChannels;
  std::vector<int> mOutputBusChannels;
};

// Calls from the plug-in layer into the host API layer (the VST3 adapter implements it).
// All of them belong to the main thread.
class IPlugAPIHost
{
public:
  virtual ~IPlugAPIHost() = default;
  virtual void BeginInformHostOfParamChange(int paramIdx) = 0;
  virtual void InformHostOfParamChange(int paramIdx, double normalizedValue) = 0;
  virtual void EndInformHostOfParamChange(int paramIdx) = 0;
  // Asks the host to give the editor a new size in pixels; true when it did.
  virtual bool EditorResizeFromDelegate(int width, int height) = 0;
  // The state the host saves changed in a way no parameter edit showed it: the host is to
  // count its project as changed.
  virtual void InformHostOfStateChange() = 0;
};

// A preset: a framework preset slot, and the type of the product's own preset store.
// Names are kept to kMaxPresetNameLen bytes wherever one is stored.
struct IPreset
{
  static constexpr size_t kMaxPresetNameLen = 255;
  bool mInitialized = false;
  std::string mName = "empty";
  int mCategory = -1; // preset menu category: 0 top level, -1 the "Factory" submenu
  IByteChunk mChunk;
};

// The host-independent plug-in base. A product derives from it and answers the hooks.
//
// Lifecycle contract:
//  1. Constructed on the main thread (the module serialises construction).
//  2. The API layer calls SetHost (once), builds buses from the channel configurations,
//     then OnParamReset(kReset).
//  3. SetSampleRate/SetBlockSize then OnReset, on the main thread, while not processing.
//  4. ProcessBlock on the audio thread, after the block's OnParamChange(kHost) calls.
//  5. OnIdle_ui every 20 ms on the main thread while a run loop exists, and at main-thread
//     host calls otherwise; destroyed on the main thread.
class IPlugBase : public IEditorDelegate
{
public:
  explicit IPlugBase(const IPlugConfig& config);
  ~IPlugBase() override;

  // ---- hooks answered by the product ----
  void OnParamChange(int /*paramIdx*/, EParamSource /*source*/, int /*sampleOffset*/) override {}
  virtual void OnReset() {}
  // inputs/outputs hold MaxNChannels() pointers each, every one to nFrames valid samples:
  // a channel that is not connected points to zeroed scratch (inputs) or to a scratch
  // buffer the host never sees (outputs). The default passes the inputs through.
  virtual void ProcessBlock(double** inputs, double** outputs, int nFrames);
  virtual void OnIdle() {}
  virtual bool SerializeState(IByteChunk& chunk) const;
  // Returns the position after the state (beyond the chunk when the chunk ends inside a part
  // the state can do without), startPos when none starts there, -1 when broken.
  virtual int UnserializeState(const IByteChunk& chunk, int startPos);
  virtual void OnParentWindowResize(int /*width*/, int /*height*/) {}
  virtual void HostSpecificInit() {}
  virtual void OnHostIdentified() {}
  // Sends every parameter's normalised value to the editor's controls.
  virtual void OnRestoreState();

  // ---- parameters ----
  int NParams() const override { return static_cast<int>(mParams.size()); }
  IParam* GetParam(int paramIdx) override;
  const IParam* GetParam(int paramIdx) const;
  // OnParamChange(i, source, -1) for every parameter in index order.
  void OnParamReset(EParamSource source);
  // Sets the parameter and tells the host; the handler does not run.
  void SetParameterValue(int paramIdx, double normalizedValue);
  // Set, tell the host, run the handler with kUI, in that order.
  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override { BeginInformHostOfParamChange(paramIdx); }
  void EndInformHostOfParamChangeFromUI(int paramIdx) override { EndInformHostOfParamChange(paramIdx); }
  void BeginInformHostOfParamChange(int paramIdx);
  void InformHostOfParamChange(int paramIdx, double normalizedValue);
  void EndInformHostOfParamChange(int paramIdx);
  // True while the host has been told beginEdit for the parameter and not yet endEdit.
  bool IsParamInGesture(int paramIdx) const;
  // For a change of the saved state that is not a parameter's (text kept only in the state):
  // tells the host, so that it asks to save the project. Main thread.
  void InformHostOfStateChange();

  // ---- configuration ----
  const IPlugConfig& GetConfig() const { return mConfig; }
  const char* GetPluginName() const { return mConfig.pluginName; }
  const char* GetProductName() const { return mConfig.productName; }
  const char* GetMfrName() const { return mConfig.mfrName; }
  int GetPluginVersion() const { return mConfig.vendorVersion; }
  void GetPluginVersionStr(std::string& out) const;
  int GetUniqueID() const { return mConfig.uniqueID; }
  int GetMfrID() const { return mConfig.mfrID; }
  int GetLatency() const { return mConfig.latency; }
  int GetEditorWidth() const { return mEditorWidth; }
  int GetEditorHeight() const { return mEditorHeight; }
  void SetEditorSize(int width, int height) { mEditorWidth = width; mEditorHeight = height; }
  bool EditorResizeFromDelegate(int width, int height);

  // ---- host ----
  void SetHost(const char* name, int version);
  EHost GetHost() const { return mHost.load(std::memory_order_relaxed); }
  int GetHostVersion() const { return mHostVersion; }
  void SetAPIHost(IPlugAPIHost* apiHost) { mAPIHost = apiHost; }

  // ---- audio set-up (main thread, while not processing) ----
  double GetSampleRate() const { return mSampleRate; }
  int GetBlockSize() const { return mBlockSize; }
  bool GetRenderingOffline() const { return mRenderingOffline; }
  void SetSampleRate(double sampleRate) { mSampleRate = sampleRate; }
  void SetBlockSize(int blockSize) { mBlockSize = blockSize; }
  void SetRenderingOffline(bool offline) { mRenderingOffline = offline; }

  // ---- per block (audio thread) ----
  const ITimeInfo& GetTimeInfo() const { return mTimeInfo; }
  void SetTimeInfo(const ITimeInfo& timeInfo) { mTimeInfo = timeInfo; }
  bool GetBypassed() const { return mBypassed.load(std::memory_order_relaxed); }
  void SetBypassed(bool bypassed) { mBypassed.store(bypassed, std::memory_order_relaxed); }

  // ---- channel configurations and connections ----
  int NIOConfigs() const { return static_cast<int>(mIOConfigs.size()); }
  const IOConfig& GetIOConfig(int idx) const { return mIOConfigs[static_cast<size_t>(idx)]; }
  // Largest number of buses of any configuration in that direction; on a tie the later one.
  int MaxNBuses(ERoute direction, int* pConfigIdx = nullptr) const;
  // Largest total channel count of any configuration in that direction.
  int MaxNChannels(ERoute direction) const;
  void SetChannelConnections(ERoute direction, int firstChannel, int nChannels, bool connected);
  int NChannelsConnected(ERoute direction) const;
  bool IsChannelConnected(ERoute direction, int channel) const;

  // ---- framework presets (IPlugPresets.cpp; main thread) ----
  int NPresets() const { return static_cast<int>(mPresets.size()); }
  IPreset* GetPreset(int idx);
  const IPreset* GetPreset(int idx) const;
  int GetCurrentPresetIdx() const { return mCurrentPresetIdx; }
  // The slot's name; "" for a slot that does not exist.
  const char* GetPresetName(int idx) const;
  // Empties the current slot and stores the current state in it (SerializeState); a name
  // that is not empty renames the slot.
  void ModifyCurrentPreset(const char* name = nullptr);
  // Restores an initialised slot's state (UnserializeState), makes the slot current and
  // sends the values to the editor. False for an empty or missing slot and for a state
  // that does not restore (a position below 1).
  bool RestorePreset(int idx);
  // After a recall from the editor: tells the host every parameter's current value, and
  // that the state changed, since the recalled preset's name is kept only in the state.
  void DirtyParametersFromUI();

  // ---- main thread ticks ----
  // Collects ended child programs (ChildPrograms.h), then runs OnIdle unless it is already
  // running on this stack (a host call made from it).
  void OnIdleTick_ui();

  // Parses "1-1 2-2" style channel configurations ("a.b-c.d" for several buses).
  static bool ParseChannelIOStr(const char* text, std::vector<IOConfig>& out);

protected:
  std::vector<std::unique_ptr<IParam>> mParams;
  std::vector<IPreset> mPresets;
  int mCurrentPresetIdx = 0;

private:
  const IPlugConfig& mConfig;
  IPlugAPIHost* mAPIHost = nullptr;
  std::vector<IOConfig> mIOConfigs;
  // Written by the audio thread's connection rule, read by the main thread too.
  std::vector<std::atomic<uint8_t>> mInputConnected;
  std::vector<std::atomic<uint8_t>> mOutputConnected;
  std::vector<uint8_t> mParamInGesture;
  std::atomic<EHost> mHost{-1};
  int mHostVersion = 0;
  double mSampleRate = 44100.0;
  int mBlockSize = 0;
  bool mRenderingOffline = false;
  ITimeInfo mTimeInfo;
  std::atomic<bool> mBypassed{false};
  int mEditorWidth = 0;
  int mEditorHeight = 0;
  bool mInIdle = false;
};

// Defined by the product: creates one plug-in instance (on the main thread).
IPlugBase* MakePlug();
// Defined by the product: ends the threads it started for its instances and returns once none
// runs, so that the module can be unloaded (ModuleExit).
void EndPlugThreads();
