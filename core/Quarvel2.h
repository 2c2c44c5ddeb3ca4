#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "core/ControlRecords.h"
#include "core/EditorActions.h"
#include "framework/plug/IPlugBase.h"
#include "metering/MeterState.h"
#include "metering/NeedleScaleTable.h"
#include "presets/PlugPaths.h"
#include "presets/PresetBank.h"
#include "presets/Quarvel2Params.h"
#include "presets/XmlPreset.h"

// A message box posted for the idle handler to show. Main thread only.
struct ICMessageBox
{
  std::string mMessageText;
  std::string mMessageTitle;
  bool mMessagePending = false;
};

// The plug-in: one object per instance.
//
// Threads: the constructor, destructor, OnIdle, OnUIOpen/OnUIClose and every OnParamChange
// with a source other than kHost run on the host's main thread; ProcessBlock and the kHost
// changes run on the audio thread. mProcessingMutex guards the measuring state: ProcessBlock
// only tries it and holds it for the block, OnReset only tries it too (hosts may stop
// processing from the audio thread), and the handler takes it for the moment of a
// reconfiguration, never around file or XML work. The audio thread never waits: a
// block that finds the lock held writes its audio as usual and skips its metering, and a
// reconfiguration automation asks for is recorded in mPendingReconfig and carried out by
// the next block that gets the lock. Mirrors the audio thread reads are atomic; editor and
// host work implied by an audio-thread change is handed to the main thread through request
// flags carried out by OnIdle.
class Quarvel2 final : public IPlugBase, private IMPlugPaths, private IXMLPreset, public IXMLParameters,
                       private ICMessageBox
{
public:
  // Installs the editor's graphics-maker and layout functions (and its actions) as the last
  // step of construction; none leaves the instance without an editor.
  using EditorInstaller = void (*)(Quarvel2&);

  explicit Quarvel2(EditorInstaller installEditor = nullptr);
  ~Quarvel2() override;

  // Framework hooks.
  void OnParamChange(int paramIdx, EParamSource source, int sampleOffset) override;
  void OnReset() override;
  void ProcessBlock(double** inputs, double** outputs, int nFrames) override;
  void OnIdle() override;
  void OnUIOpen() override;
  void OnUIClose() override;
  void OnParentWindowResize(int width, int height) override;
  // The state chunk with the parameters and the track label (Quarvel2State.cpp).
  bool SerializeState(IByteChunk& chunk) const override;
  int UnserializeState(const IByteChunk& chunk, int startPos) override;

  // Sets a parameter from the plug-in side and tells the host and the editor, without
  // running OnParamChange. Main thread.
  void SetParameterAndNotify(int paramIdx, bool normalized, double value);

  // Set-up steps of the constructor.
  void InitMeterDefaults();
  void InitParameters();
  void InitPlugControls(EditorInstaller installEditor);

  IParam* GetExtraParam(int commandIdx);
  const std::string& GetTrackLabel() const { return mTrackLabel; }
  void SetTrackLabel(const std::string& label) { mTrackLabel = label; }
  bool IsUIOpen() const { return mUIOpen; }
  const std::string& GetProductFolder() const { return mProductFolder; }
  const std::string& GetVST3Folder() const { return mVST3Folder; }
  // The preset-file settings this plug-in reads and writes its files with.
  const IXMLPreset& GetXMLPreset() const { return *this; }
  // The version check's reply and status, and the message posted for the idle handler.
  IMPlugPaths& GetPlugPaths() { return *this; }
  ICMessageBox& GetMessageBox() { return *this; }

  // Mirrors of the parameter values, as the handler last copied them.
  double mGuiScale = 1.0;
  std::atomic<int> mTooltips{1};
  std::atomic<int> mOnlineUpdateCheck{1};
  std::atomic<int> mShowConfigPage{0};
  std::atomic<int> mOLLedMode{0};
  std::atomic<int> mLayout{1};
  double mFps = 60.0;
  std::atomic<int> mMeterMode{kModeVU};
  std::atomic<int> mProcessingMode{0};
  std::atomic<int> mProcessingMode1{0};
  std::atomic<int> mButtonOffOn{1};
  std::atomic<int> mReadoutOffOn{1};
  std::atomic<int> mTheme{0};
  std::atomic<int> mRedNeedleMode{2};
  std::atomic<double> mPreGainLeft{0.0};
  std::atomic<double> mPreGainRight{0.0};
  std::atomic<double> mRefLevelPeak{0.0};
  std::atomic<double> mRefLevelEBU{-23.0};
  std::atomic<double> mRefLevelRMS{-12.0};
  std::atomic<double> mRefLevelVU{-18.0};
  std::atomic<double> mRefLevelPPM{-18.0};
  std::atomic<double> mRefLevelEBUPPM{-18.0};
  std::atomic<double> mOLLedLevel{0.0};
  std::atomic<double> mNeedleHoldMs{2000.0};
  std::atomic<double> mDelayMs{0.0};
  std::atomic<int> mGainLink{1};
  std::atomic<int> mDawSync{0};
  std::atomic<int> mGainMatch{0};
  std::atomic<int> mReset{0};

  // Requests, set by the side that asks and cleared by the side that acts, before it acts.
  std::atomic<bool> mAboutRequested{false};
  std::atomic<bool> mUpdateCheckRequested{false};
  std::atomic<bool> mResizePending{false};
  // Editor and host work handed over from the audio thread.
  std::atomic<bool> mGuiStatePending{false};
  std::atomic<bool> mGainMatchPending{false};

  // dB-to-needle tables of the dials: every mode but the PPM modes, and the PPM modes.
  NeedleScaleTable mVUScale;
  NeedleScaleTable mPPMScale;

  float mLayoutWidthFactor = 1.0f;
  std::string mTrackLabel;
  std::vector<std::unique_ptr<IParam>> mExtraParams;
  int mExtraParamBase = -1;
  // Positions of the editor's controls, per theme and for the theme-independent ones.
  ThemeControlRecord mThemeControlIdx[kNumThemes];
  CommonControlRecord mCommonControlIdx;
  bool mControlsBuilt = false;
  // Supplied by the editor layer with the editor functions; none while no editor is offered.
  IQuarvel2EditorActions* mEditorActions = nullptr;
  bool mUIOpen = false;

  // The plug-in's own preset store, and the parameters a preset recalled from the preset
  // menu changes. Main thread only.
  PresetBank mPresetBank;
  const SelectedParamRow* mSelectedParams = nullptr;

  std::mutex mProcessingMutex;
  // Channels, envelopes, maxima and refresh pacing (metering/MeterState.h).
  MeterState mMeter;

  // Reconfigurations of the measuring state.
  enum EReconfig : unsigned
  {
    kReconfigMeterMode = 1u,  // both channels for the mode and delay, then the red needles
    kReconfigRedNeedles = 2u, // the red needles for the hold time
    kReconfigAudioSetup = 4u, // rate and block size (OnReset finding the lock held)
  };
  // Asked for by automation on the audio thread; set with release, taken with acquire by
  // the next block that holds the lock.
  std::atomic<unsigned> mPendingReconfig{0};

  // Measuring state (Quarvel2Processing.cpp).
  void InitMeterState();
  // Carries out the reconfigurations: at once under the lock on the main thread, at the
  // next block from the audio thread.
  void Reconfigure(unsigned what, bool onAudioThread);
  void RequestReset();
  double GetMaxReadout(int channel) const;
  void ClearMaxReadout(int channel);

  // Shows, hides and places the editor's controls for the current state; does nothing
  // without an editor whose controls are built. Main thread.
  void ApplyGuiState();

private:
  // The reconfigurations; the caller holds mProcessingMutex.
  void ApplyReconfig(unsigned what);
  void RunHandedOverWork_ui();
  void HandleGainLink(int paramIdx, EParamSource source);
  void HandleGainMatch_ui();
  void SetGuiScaleAndNotify(double scale);
  // Editor-bound actions (EditorActions.cpp); each does nothing while GetUI() gives none.
  bool PreGainKnobHasControlModifier_ui(int paramIdx);
  void EnableEditorTooltips_ui(bool enable);
  void LoadChosenPresetFile_ui();
  void SaveChosenPresetFile_ui();
  void SaveDefaultPreset_ui();
  void RescanUserPresets_ui();
  void TakeTrackLabelFromEditor_ui();
  void TakeDrawScaleFromEditor_ui();
  bool IsOnAudioThread(EParamSource source) const { return source == kHost; }
};

// The mirrors the metering and the display read, one relaxed load each.
MeterSettings SnapshotMeterSettings(const Quarvel2& p);
