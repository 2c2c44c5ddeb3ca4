#include "core/Quarvel2.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace
{
constexpr uint32_t FourCC(const char (&code)[5])
{
  return (static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(code[3]));
}

IPlugConfig MakeConfig()
{
  IPlugConfig c;
  c.nParams = kNumParams;
  c.nPresets = 1;
  c.channelIOStr = "1-1 2-2";
  c.pluginName = "Quarvel2";
  c.productName = "Quarvel2";
  c.mfrName = "Orvalen";
  c.vendorVersion = 0x00020700;
  c.uniqueID = static_cast<int>(FourCC("Qx15"));
  c.mfrID = static_cast<int>(FourCC("QxOV"));
  c.latency = 0;
  c.plugDoesMidiIn = false;
  c.plugDoesMidiOut = false;
  c.plugDoesMPE = false;
  c.plugDoesChunks = true;
  c.plugType = 0;
  c.plugHasUI = true;
  c.plugWidth = 944;
  c.plugHeight = 308;
  c.plugHostResize = false;
  c.plugMinWidth = 472;
  c.plugMaxWidth = 1888;
  c.plugMinHeight = 154;
  c.plugMaxHeight = 616;
  c.bundleID = "com.Orvalen.vst3.Quarvel2";
  c.processorUIDWords[0] = 0xF2AEE70D;
  c.processorUIDWords[1] = 0x00DE4F4E;
  c.compatibilityUIDWords[0] = 0xF2AEE70F;
  c.compatibilityUIDWords[1] = 0x00DE4F4F;
  c.vendorURL = QV_MAKER_URL;
  c.vendorEmail = "support@orvalen.example";
  c.subCategories = "Fx|Analyzer";
  c.versionString = "2.7.0";
  c.sdkVersionString = "VST 3.7.11";
  return c;
}
} // namespace

const IPlugConfig& GetPlugConfig()
{
  static const IPlugConfig config = MakeConfig();
  return config;
}

Quarvel2::Quarvel2(EditorInstaller installEditor)
  : IPlugBase(GetPlugConfig())
{
  mOwner = this;
  mTrackLabel.clear();
  CreateProductFolders();
  mPresetBank.mUseOwnPresetList = true;
  mSelectedParams = SelectedParamTable;
  mFilterTable = SelectedParamTable;
  mFilterEnabled = true;
  if (ReadIniInt("GUI", "HasUI", 1) == 0) SetHasUI(false);

  std::srand(static_cast<unsigned>(std::clock()));

  InitMeterDefaults();
  InitParameters();
  InitMeterState();

  // The default preset goes straight into the parameters; the mirrors take the values when
  // the host's initialize resets every parameter.
  LoadDefaultPreset(*this, std::string(mVST3Folder), false, false, nullptr);

  mGuiScale = GetParam(kGuiScale)->Value();
  mLayout = static_cast<int>(GetParam(kGuiLayout)->Value());
  mLayoutWidthFactor = mLayout.load() == kLayoutSingle ? 0.5f : 1.0f;

  InitPlugControls(installEditor);
}

Quarvel2::~Quarvel2() = default;

void Quarvel2::OnUIOpen()
{
  for (int i = 0; i < NParams(); ++i)
  {
    const IParam* param = GetParam(i);
    const double normalized = std::clamp(param->ToNormalized(param->Value()), 0.0, 1.0);
    SendParameterValueFromDelegate(i, normalized, true);
  }
  mUIOpen = true;
}

void Quarvel2::OnUIClose()
{
  mUIOpen = false;
  if (mEditorActions) mEditorActions->OnEditorClosed(*this);
}

void Quarvel2::OnParentWindowResize(int, int)
{
  // The editor keeps its own size when the host's window changes.
}

void Quarvel2::InitPlugControls(EditorInstaller installEditor)
{
  if (installEditor) installEditor(*this);
}

IParam* Quarvel2::GetExtraParam(int commandIdx)
{
  const int idx = commandIdx - mExtraParamBase;
  if (mExtraParamBase < 0 || idx < 0 || idx >= static_cast<int>(mExtraParams.size())) return nullptr;
  return mExtraParams[static_cast<size_t>(idx)].get();
}
