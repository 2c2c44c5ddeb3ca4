// The edit-controller side of the adapter: parameter objects, texts and units.
#include <algorithm>
#include <cstring>
#include <string>

#include "framework/vst3/IPlugVST3.h"
#include "framework/vst3/Vst3Guard.h"
#include "framework/vst3/Vst3Strings.h"

using namespace Steinberg;
using qv::vst3::Guarded;

namespace
{
constexpr const char* kBypassName = "Bypass";
constexpr const char* kBypassTexts[2] = {"Off", "On"};
// Every unit needs a name: a conforming host's test suite refuses a nameless one, the root included.
constexpr const char* kRootUnitName = "Root";

double Clamp01(double v)
{
  return std::clamp(v, 0.0, 1.0);
}
} // namespace

void IPlugVST3::BuildParameterUnits_ui()
{
  mParamUnits.clear();
  mUnitNames.clear();
  for (int i = 0; i < mPlug->NParams(); ++i)
  {
    const char* group = mPlug->GetParam(i)->GetGroup();
    Vst::UnitID unit = Vst::kRootUnitId;
    if (group && *group)
    {
      auto it = std::find(mUnitNames.begin(), mUnitNames.end(), group);
      if (it == mUnitNames.end()) it = mUnitNames.insert(mUnitNames.end(), group);
      unit = static_cast<Vst::UnitID>(it - mUnitNames.begin()) + 1;
    }
    mParamUnits.push_back(unit);
  }
}

tresult PLUGIN_API IPlugVST3::setComponentState(IBStream* /*state*/)
{
  // The component's setState has already restored this same object.
  Tick_ui();
  return kResultOk;
}

int32 PLUGIN_API IPlugVST3::getParameterCount()
{
  Tick_ui();
  return mInitialized ? static_cast<int32>(mParamUnits.size()) + 1 : 0;
}

tresult PLUGIN_API IPlugVST3::getParameterInfo(int32 paramIndex, Vst::ParameterInfo& info)
{
  Tick_ui();
  if (!mInitialized || paramIndex < 0 || paramIndex > static_cast<int32>(mParamUnits.size())) return kInvalidArgument;
  std::memset(&info, 0, sizeof(info));
  if (paramIndex == static_cast<int32>(mParamUnits.size()))
  {
    info.id = kBypassParamID;
    qv::vst3::CopyToUTF16(kBypassName, info.title, 128);
    info.stepCount = 1;
    info.defaultNormalizedValue = 0.0;
    info.unitId = Vst::kRootUnitId;
    info.flags = Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsBypass;
    return kResultOk;
  }
  const IParam* param = mPlug->GetParam(paramIndex);
  info.id = static_cast<Vst::ParamID>(paramIndex);
  qv::vst3::CopyToUTF16(param->GetName(), info.title, 128);
  qv::vst3::CopyToUTF16(param->GetLabel(), info.units, 128);
  const IParam::EParamType type = param->Type();
  const bool discrete = type == IParam::kTypeEnum || type == IParam::kTypeInt || type == IParam::kTypeBool;
  info.stepCount = discrete ? static_cast<int32>(param->GetRange()) : 0;
  info.defaultNormalizedValue = param->GetDefault(true);
  info.unitId = mParamUnits[static_cast<size_t>(paramIndex)];
  if (param->GetCanAutomate()) info.flags |= Vst::ParameterInfo::kCanAutomate;
  if (type == IParam::kTypeEnum) info.flags |= Vst::ParameterInfo::kIsList;
  return kResultOk;
}

tresult PLUGIN_API IPlugVST3::getParamStringByValue(Vst::ParamID id, Vst::ParamValue valueNormalized, Vst::String128 string)
{
  Tick_ui();
  if (!string) return kInvalidArgument;
  return Guarded([&] {
    if (id == kBypassParamID)
    {
      qv::vst3::CopyToUTF16(kBypassTexts[valueNormalized >= 0.5 ? 1 : 0], string, 128);
      return kResultOk;
    }
    const IParam* param = mPlug->GetParam(static_cast<int>(id));
    if (id >= static_cast<Vst::ParamID>(mPlug->NParams()) || !param) return kInvalidArgument;
    std::string text;
    param->GetDisplay(valueNormalized, true, text, true);
    qv::vst3::CopyToUTF16(text.c_str(), string, 128);
    return kResultOk;
  });
}

tresult PLUGIN_API IPlugVST3::getParamValueByString(Vst::ParamID id, Vst::TChar* string, Vst::ParamValue& valueNormalized)
{
  Tick_ui();
  if (!string) return kInvalidArgument;
  return Guarded([&] {
    const std::string text = qv::vst3::UTF16ToUTF8(string, 128);
    if (id == kBypassParamID)
    {
      for (int i = 0; i < 2; ++i)
        if (text == kBypassTexts[i])
        {
          valueNormalized = i;
          return kResultOk;
        }
      return kResultFalse;
    }
    const IParam* param = mPlug->GetParam(static_cast<int>(id));
    if (id >= static_cast<Vst::ParamID>(mPlug->NParams()) || !param) return kInvalidArgument;
    double value = 0.0;
    if (!param->TryStringToValue(text.c_str(), &value)) return kResultFalse;
    valueNormalized = Clamp01(param->ToNormalized(param->Constrain(value)));
    return kResultOk;
  });
}

Vst::ParamValue PLUGIN_API IPlugVST3::normalizedParamToPlain(Vst::ParamID id, Vst::ParamValue valueNormalized)
{
  Tick_ui();
  if (id == kBypassParamID) return valueNormalized >= 0.5 ? 1.0 : 0.0;
  const IParam* param = id < static_cast<Vst::ParamID>(mPlug->NParams()) ? mPlug->GetParam(static_cast<int>(id)) : nullptr;
  return param ? param->FromNormalized(valueNormalized) : 0.0;
}

Vst::ParamValue PLUGIN_API IPlugVST3::plainParamToNormalized(Vst::ParamID id, Vst::ParamValue plainValue)
{
  Tick_ui();
  if (id == kBypassParamID) return plainValue >= 0.5 ? 1.0 : 0.0;
  const IParam* param = id < static_cast<Vst::ParamID>(mPlug->NParams()) ? mPlug->GetParam(static_cast<int>(id)) : nullptr;
  return param ? param->ToNormalized(plainValue) : 0.0;
}

Vst::ParamValue PLUGIN_API IPlugVST3::getParamNormalized(Vst::ParamID id)
{
  Tick_ui();
  if (id == kBypassParamID) return mPlug->GetBypassed() ? 1.0 : 0.0;
  const IParam* param = id < static_cast<Vst::ParamID>(mPlug->NParams()) ? mPlug->GetParam(static_cast<int>(id)) : nullptr;
  return param ? param->GetNormalized() : 0.0;
}

tresult PLUGIN_API IPlugVST3::setParamNormalized(Vst::ParamID id, Vst::ParamValue value)
{
  Tick_ui();
  return Guarded([&] {
    if (id == kBypassParamID)
    {
      mPlug->SetBypassed(value >= 0.5);
      return kResultOk;
    }
    IParam* param = id < static_cast<Vst::ParamID>(mPlug->NParams()) ? mPlug->GetParam(static_cast<int>(id)) : nullptr;
    if (!param) return kInvalidArgument;
    // The controls follow; the handler does not run (automation reaches it with the audio).
    param->SetNormalized(Clamp01(value));
    mPlug->SendParameterValueFromDelegate(static_cast<int>(id), param->GetNormalized(), true);
    return kResultOk;
  });
}

tresult PLUGIN_API IPlugVST3::setComponentHandler(Vst::IComponentHandler* handler)
{
  Tick_ui();
  if (handler == mComponentHandler) return kResultOk;
  if (handler) handler->addRef();
  if (mComponentHandler) mComponentHandler->release();
  mComponentHandler = handler;
  return kResultOk;
}

int32 PLUGIN_API IPlugVST3::getUnitCount()
{
  Tick_ui();
  return static_cast<int32>(mUnitNames.size()) + 1;
}

tresult PLUGIN_API IPlugVST3::getUnitInfo(int32 unitIndex, Vst::UnitInfo& info)
{
  Tick_ui();
  if (unitIndex < 0 || unitIndex > static_cast<int32>(mUnitNames.size())) return kInvalidArgument;
  std::memset(&info, 0, sizeof(info));
  info.id = unitIndex;
  info.parentUnitId = unitIndex == 0 ? Vst::kNoParentUnitId : Vst::kRootUnitId;
  info.programListId = Vst::kNoProgramListId;
  const char* name = unitIndex == 0 ? kRootUnitName : mUnitNames[static_cast<size_t>(unitIndex - 1)].c_str();
  qv::vst3::CopyToUTF16(name, info.name, 128);
  return kResultOk;
}

int32 PLUGIN_API IPlugVST3::getProgramListCount()
{
  Tick_ui();
  return 0;
}

tresult PLUGIN_API IPlugVST3::getProgramListInfo(int32 /*listIndex*/, Vst::ProgramListInfo& /*info*/)
{
  Tick_ui();
  return kResultFalse;
}

tresult PLUGIN_API IPlugVST3::getProgramName(Vst::ProgramListID /*listId*/, int32 /*programIndex*/, Vst::String128 /*name*/)
{
  Tick_ui();
  return kResultFalse;
}

tresult PLUGIN_API IPlugVST3::getProgramInfo(Vst::ProgramListID /*listId*/, int32 /*programIndex*/,
                                             Vst::CString /*attributeId*/, Vst::String128 /*attributeValue*/)
{
  Tick_ui();
  return kResultFalse;
}

tresult PLUGIN_API IPlugVST3::hasProgramPitchNames(Vst::ProgramListID /*listId*/, int32 /*programIndex*/)
{
  Tick_ui();
  return kResultFalse;
}

tresult PLUGIN_API IPlugVST3::getProgramPitchName(Vst::ProgramListID /*listId*/, int32 /*programIndex*/,
                                                  int16 /*midiPitch*/, Vst::String128 /*name*/)
{
  Tick_ui();
  return kResultFalse;
}

Vst::UnitID PLUGIN_API IPlugVST3::getSelectedUnit()
{
  Tick_ui();
  return Vst::kRootUnitId;
}

tresult PLUGIN_API IPlugVST3::selectUnit(Vst::UnitID /*unitId*/)
{
  Tick_ui();
  return kResultFalse;
}

tresult PLUGIN_API IPlugVST3::getUnitByBus(Vst::MediaType /*type*/, Vst::BusDirection /*dir*/, int32 /*busIndex*/,
                                           int32 /*channel*/, Vst::UnitID& /*unitId*/)
{
  Tick_ui();
  return kResultFalse;
}

tresult PLUGIN_API IPlugVST3::setUnitProgramData(int32 /*listOrUnitId*/, int32 /*programIndex*/, IBStream* /*data*/)
{
  Tick_ui();
  return kResultFalse;
}
