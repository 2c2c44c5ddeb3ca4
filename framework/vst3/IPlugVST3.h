#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "framework/plug/IPlugBase.h"
#include "framework/vst3/Vst3Buses.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"

namespace Steinberg::Vst
{
class IParameterChanges;
struct ProcessContext;
} // namespace Steinberg::Vst

// The VST3 face of one plug-in instance: component, audio processor and edit controller in
// one reference-counted object, owning the IPlugBase the product made.
//
// Lifecycle contract (the host's):
//  1. Created by the factory (CreatePluginInstance) with one reference.
//  2. initialize: host identified once by name, buses and parameter objects built,
//     OnParamReset(kReset). terminate removes them; initialize may follow again.
//  3. setupProcessing (sample rate, block size, buffers) then OnReset; setActive;
//     setProcessing; process on the audio thread. setProcessing(false) calls OnReset.
//  4. The last release, through any interface, destroys the object and the plug-in.
// Threads: process (and setProcessing) may run on the audio thread; every other call
// belongs to the host's main thread and first runs the plug-in's idle tick, so work handed
// over by the audio thread is done even while no editor exists.
class IPlugVST3 : public Steinberg::Vst::IComponent,
                  public Steinberg::Vst::IAudioProcessor,
                  public Steinberg::Vst::IProcessContextRequirements,
                  public Steinberg::Vst::IEditController,
                  public Steinberg::Vst::IUnitInfo,
                  public IPlugAPIHost
{
public:
  // Identifier of the bypass parameter; far outside the plug-in's parameter and command indexes.
  static constexpr Steinberg::Vst::ParamID kBypassParamID = 1000000;
  // Frames processed per ProcessBlock call at most when the host never prepared a size,
  // and the most buffer frames ever prepared (larger blocks are processed in parts).
  static constexpr int kDefaultBlockCapacity = 512;
  static constexpr int kMaxBlockCapacity = 8192;

  // How the open editor view lets the adapter resize it (implemented by the view).
  class EditorLink
  {
  public:
    virtual ~EditorLink() = default;
    virtual bool ResizeEditor_ui(int width, int height) = 0;
  };

  // Takes ownership of `plug`. Starts with one reference.
  explicit IPlugVST3(IPlugBase* plug);
  IPlugVST3(const IPlugVST3&) = delete;
  IPlugVST3& operator=(const IPlugVST3&) = delete;

  IPlugBase* GetPlug() const { return mPlug.get(); }
  // The view registers itself while it is attached and clears the link when it goes.
  void SetEditorLink_ui(EditorLink* link) { mEditorLink = link; }

  // ---- FUnknown ----
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override;
  Steinberg::uint32 PLUGIN_API release() override;

  // ---- IPluginBase (component and controller alike) ----
  Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
  Steinberg::tresult PLUGIN_API terminate() override;

  // ---- IComponent ----
  Steinberg::tresult PLUGIN_API getControllerClassId(Steinberg::TUID classId) override;
  Steinberg::tresult PLUGIN_API setIoMode(Steinberg::Vst::IoMode mode) override;
  Steinberg::int32 PLUGIN_API getBusCount(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir) override;
  Steinberg::tresult PLUGIN_API getBusInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                           Steinberg::int32 index, Steinberg::Vst::BusInfo& bus) override;
  Steinberg::tresult PLUGIN_API getRoutingInfo(Steinberg::Vst::RoutingInfo& inInfo, Steinberg::Vst::RoutingInfo& outInfo) override;
  Steinberg::tresult PLUGIN_API activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                            Steinberg::int32 index, Steinberg::TBool state) override;
  Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
  // Component and controller state are one: the same stream serves both entries.
  Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
  Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) override;

  // ---- IAudioProcessor ----
  Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                                   Steinberg::Vst::SpeakerArrangement* outputs, Steinberg::int32 numOuts) override;
  Steinberg::tresult PLUGIN_API getBusArrangement(Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                                  Steinberg::Vst::SpeakerArrangement& arr) override;
  Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
  Steinberg::uint32 PLUGIN_API getLatencySamples() override;
  Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
  Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
  Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;
  Steinberg::uint32 PLUGIN_API getTailSamples() override;

  // ---- IProcessContextRequirements ----
  // The tempo and the transport state: hosts send no process context to a plug-in that
  // does not ask, and DAW Sync reads no more than these.
  Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override;

  // ---- IEditController ----
  Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) override;
  Steinberg::int32 PLUGIN_API getParameterCount() override;
  Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 paramIndex, Steinberg::Vst::ParameterInfo& info) override;
  Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized,
                                                      Steinberg::Vst::String128 string) override;
  Steinberg::tresult PLUGIN_API getParamValueByString(Steinberg::Vst::ParamID id, Steinberg::Vst::TChar* string,
                                                      Steinberg::Vst::ParamValue& valueNormalized) override;
  Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized) override;
  Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue plainValue) override;
  Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult PLUGIN_API setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
  Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;

  // ---- IUnitInfo ----
  Steinberg::int32 PLUGIN_API getUnitCount() override;
  Steinberg::tresult PLUGIN_API getUnitInfo(Steinberg::int32 unitIndex, Steinberg::Vst::UnitInfo& info) override;
  Steinberg::int32 PLUGIN_API getProgramListCount() override;
  Steinberg::tresult PLUGIN_API getProgramListInfo(Steinberg::int32 listIndex, Steinberg::Vst::ProgramListInfo& info) override;
  Steinberg::tresult PLUGIN_API getProgramName(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                               Steinberg::Vst::String128 name) override;
  Steinberg::tresult PLUGIN_API getProgramInfo(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                               Steinberg::Vst::CString attributeId, Steinberg::Vst::String128 attributeValue) override;
  Steinberg::tresult PLUGIN_API hasProgramPitchNames(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex) override;
  Steinberg::tresult PLUGIN_API getProgramPitchName(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                                    Steinberg::int16 midiPitch, Steinberg::Vst::String128 name) override;
  Steinberg::Vst::UnitID PLUGIN_API getSelectedUnit() override;
  Steinberg::tresult PLUGIN_API selectUnit(Steinberg::Vst::UnitID unitId) override;
  Steinberg::tresult PLUGIN_API getUnitByBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                             Steinberg::int32 busIndex, Steinberg::int32 channel, Steinberg::Vst::UnitID& unitId) override;
  Steinberg::tresult PLUGIN_API setUnitProgramData(Steinberg::int32 listOrUnitId, Steinberg::int32 programIndex,
                                                   Steinberg::IBStream* data) override;

  // ---- IPlugAPIHost (main thread) ----
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  bool EditorResizeFromDelegate(int width, int height) override;
  // setDirty(true) through the handler's IComponentHandler2; a host without it is not told.
  void InformHostOfStateChange() override;

private:
  virtual ~IPlugVST3();

  void Tick_ui();
  void IdentifyHost_ui(Steinberg::FUnknown* context);
  void BuildAudioBuses_ui();
  void BuildParameterUnits_ui();
  void AllocateBuffers_ui(int capacity);
  std::vector<qv::vst3::Vst3Bus>* BusList(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir);
  // Ordinary restore of the state getState writes; the caller has checked the stream.
  Steinberg::tresult RestoreState_ui(Steinberg::IBStream* stream);
  // Common end of every successful restore: bypass parameter and editor controls follow.
  void FinishRestore_ui(bool bypassed);

  void ApplyParameterChanges_rt(Steinberg::Vst::IParameterChanges* changes);
  void UpdateTimeInfo_rt(const Steinberg::Vst::ProcessContext* context);
  // Marks the connected channels of one direction and records the host's buffer of each.
  void ConnectChannels_rt(ERoute direction, const Steinberg::Vst::AudioBusBuffers* buses, int nBuses, bool is64);
  void ProcessBypassed_rt(const Steinberg::Vst::ProcessData& data, bool is64);
  void ProcessPart_rt(int offset, int nFrames, bool is64);
  void SilenceExtraOutputs_rt(const Steinberg::Vst::ProcessData& data, bool is64);

  std::atomic<Steinberg::uint32> mRefCount{1};
  std::unique_ptr<IPlugBase> mPlug;
  bool mInitialized = false;
  Steinberg::Vst::IComponentHandler* mComponentHandler = nullptr;
  EditorLink* mEditorLink = nullptr;

  std::vector<qv::vst3::Vst3Bus> mAudioInputs;
  std::vector<qv::vst3::Vst3Bus> mAudioOutputs;
  std::vector<qv::vst3::Vst3Bus> mEventInputs;
  std::vector<qv::vst3::Vst3Bus> mEventOutputs;

  // The VST3 parameter objects: the unit of every parameter and the units' names
  // (unit i + 1 is mUnitNames[i]; unit 0 is the root).
  std::vector<Steinberg::Vst::UnitID> mParamUnits;
  std::vector<std::string> mUnitNames;

  // Processing buffers, sized on the main thread while the host is not processing.
  int mCapacity = 0;
  int mNInputs = 0;
  int mNOutputs = 0;
  std::vector<double> mSilence;      // zeroed input of a channel that is not connected
  std::vector<double> mDiscard;      // output of a channel the host does not see
  std::vector<double> mConvertIn;    // 64-bit copies of 32-bit host inputs, per channel
  std::vector<double> mConvertOut;   // 64-bit outputs for 32-bit hosts, per channel
  std::vector<double*> mInputPtrs;
  std::vector<double*> mOutputPtrs;
  std::vector<void*> mHostInputs;    // the host's buffer of each channel this block, or null
  std::vector<void*> mHostOutputs;
};
