#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ComponentHandler.h"
#include "HostApplication.h"
#include "ParameterChanges.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

namespace qvhost
{
// What a host learns of one parameter.
struct ParamDesc
{
  Steinberg::Vst::ParamID id = 0;
  std::string title;
  std::string units;
  int stepCount = 0;
  double defaultNormalized = 0.0;
  int flags = 0;
  int unitId = 0;
};

// One instance of an effect class, driven the way a host drives it: created, initialised
// with a named host context, prepared, processed, stopped, terminated and released.
// Main thread except Process, which allocates nothing for blocks up to the prepared size.
class HostEffect
{
public:
  // Creates and initialises the first "Audio Module Class" of the factory. Null with
  // `error` set on failure.
  static std::unique_ptr<HostEffect> Create(Steinberg::IPluginFactory* factory, const std::string& hostName,
                                            std::string& error);
  ~HostEffect();
  HostEffect(const HostEffect&) = delete;
  HostEffect& operator=(const HostEffect&) = delete;

  Steinberg::Vst::IComponent* Component() const { return mComponent; }
  Steinberg::Vst::IAudioProcessor* Processor() const { return mProcessor; }
  Steinberg::Vst::IEditController* Controller() const { return mController; }
  ComponentHandler& Handler() { return mHandler; }
  const HostApplication& Host() const { return mHost; }

  std::vector<ParamDesc> Parameters() const;
  // The id of the parameter with this title; false when there is none.
  bool FindParameter(const std::string& title, Steinberg::Vst::ParamID& id) const;
  std::string ParamText(Steinberg::Vst::ParamID id, double normalized) const;
  // Sets a parameter from its value text on the controller side and queues the change for
  // the next processed block, as a host's automation would.
  bool SetParameterText(const std::string& title, const std::string& text, std::string& error);
  // True when a host's automation reaches the parameter (kCanAutomate); the others reach the
  // effect through a saved state or its editor only.
  bool IsAutomatable(Steinberg::Vst::ParamID id) const;
  // Sets each (title, value text) pair as SetParameterText does; when one of them is a
  // parameter that automation does not reach (the layout, the scale...), which a host carries
  // only in the project it saves, the state is then saved and restored so that it takes effect
  // as it would when the project is opened. False with `error` set at the first failure.
  bool ApplySettings(const std::vector<std::pair<std::string, std::string>>& settings, std::string& error);
  // Queues a normalised change for the next block.
  void QueueChange(Steinberg::Vst::ParamID id, Steinberg::int32 offset, double normalized);

  // Activates the main buses, sets the processing up, then activates and starts processing.
  bool Prepare(double sampleRate, int maxBlockSize, int symbolicSampleSize, std::string& error);
  void Stop();
  int NumInputChannels() const { return mNumIn; }
  int NumOutputChannels() const { return mNumOut; }

  // Processes nFrames of planar audio in blocks of at most the prepared size; with no
  // frames, one empty block carries the queued parameter changes (the arrays may be null).
  bool Process(const double* const* inputs, double* const* outputs, int nFrames);
  // The transport the process context reports. Like current hosts, the context reaches
  // the effect only when it asked for it (IProcessContextRequirements, queried once by
  // Prepare before activation), with only the fields it asked for marked valid.
  void SetTransport(bool playing, double tempo);
  // What the effect asked of the process context; 0 when it does not implement the query.
  Steinberg::uint32 ContextRequirements() const { return mContextRequirements; }

  bool SaveState(std::vector<char>& out) const;
  bool LoadState(const std::vector<char>& in);

private:
  HostEffect(const std::string& hostName) : mHost(hostName) {}
  bool ProcessBlock(const double* const* inputs, double* const* outputs, int offset, int nFrames);

  HostApplication mHost;
  ComponentHandler mHandler;
  ParameterChanges mChanges;
  Steinberg::Vst::IComponent* mComponent = nullptr;
  Steinberg::Vst::IAudioProcessor* mProcessor = nullptr;
  Steinberg::Vst::IEditController* mController = nullptr;
  bool mInitialized = false;
  bool mActive = false;

  int mSampleSize = Steinberg::Vst::kSample32;
  int mMaxBlock = 0;
  int mNumIn = 0;
  int mNumOut = 0;
  std::vector<float> mFloatIn;
  std::vector<float> mFloatOut;
  std::vector<float*> mIn32;
  std::vector<float*> mOut32;
  std::vector<double*> mIn64;
  std::vector<double*> mOut64;
  std::vector<double> mScratch64; // where an empty block's channels point
  Steinberg::Vst::ProcessContext mContext = {};
  Steinberg::uint32 mContextRequirements = 0;
  Steinberg::int64 mPosition = 0;
};
} // namespace qvhost
