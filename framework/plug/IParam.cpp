#include "framework/plug/IParam.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
// Copies at most kMaxTextLen - 1 characters and always terminates; source and
// destination may be the same buffer (a parameter initialised from itself).
void CopyText(char (&dest)[IParam::kMaxTextLen], const char* src)
{
  const size_t n = src ? strnlen(src, IParam::kMaxTextLen - 1) : 0;
  std::memmove(dest, src ? src : "", n);
  dest[n] = '\0';
}

// Floored division and modulo, so that notes below 0 still get a valid name.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
int FloorMod(int a, int b) { return a - FloorDiv(a, b) * b; }
} // namespace

double IParam::ShapeLinear::NormalizedToValue(double normalized, const IParam& param) const
{
  return param.GetMin() + normalized * (param.GetMax() - param.GetMin());
}

double IParam::ShapeLinear::ValueToNormalized(double value, const IParam& param) const
{
  return (value - param.GetMin()) / (param.GetMax() - param.GetMin());
}

int IParam::ShapePowCurve::GetDisplayType() const
{
  if (mPower > 2.5) return 6;
  if (mPower > 1.5) return 4;
  if (mPower < 0.4) return 5;
  if (mPower < 0.6666666666666666) return 3;
  return 0;
}

double IParam::ShapePowCurve::NormalizedToValue(double normalized, const IParam& param) const
{
  return param.GetMin() + std::pow(normalized, mPower) * (param.GetMax() - param.GetMin());
}

double IParam::ShapePowCurve::ValueToNormalized(double value, const IParam& param) const
{
  return std::pow((value - param.GetMin()) / (param.GetMax() - param.GetMin()), 1.0 / mPower);
}

void IParam::ShapeExp::Init(const IParam& param)
{
  // A logarithmic range cannot reach 0: a range starting at or below it starts at 1e-8 instead.
  const double lo = param.GetMin() > 0.0 ? param.GetMin() : 1e-8;
  mAdd = std::log(lo);
  mMul = std::log(param.GetMax() / lo);
}

double IParam::ShapeExp::NormalizedToValue(double normalized, const IParam&) const
{
  return std::exp(normalized * mMul + mAdd);
}

double IParam::ShapeExp::ValueToNormalized(double value, const IParam&) const
{
  return (std::log(value) - mAdd) / mMul;
}

IParam::IParam()
  : mShape(std::make_unique<ShapeLinear>())
{
}

IParam::~IParam() = default;

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                        const char* label, int flags, const char* group, const Shape& shape, EParamUnit unit,
                        IParamDisplayFunc displayFunc)
{
  if (mType == kTypeNone) mType = kTypeDouble;

  CopyText(mName, name);
  CopyText(mLabel, label);
  CopyText(mParamGroup, group);

  mMin = minVal;
  mMax = (minVal + step > maxVal) ? minVal + step : maxVal;
  mStep = step;
  mDefault = defaultVal;
  mUnit = unit;
  mFlags = flags;
  mDisplayFunction = std::move(displayFunc);

  Set(defaultVal);

  mDisplayPrecision = 0;
  for (double s = step; mDisplayPrecision < 6 && s != std::floor(s); s *= 10.0) ++mDisplayPrecision;

  // Clone before replacing: the shape passed in may be this parameter's own.
  std::unique_ptr<Shape> newShape(shape.Clone());
  mShape = std::move(newShape);
  mShape->Init(*this);
}

void IParam::InitBool(const char* name, bool defaultValue, const char* label, int flags, const char* group,
                      const char* offText, const char* onText)
{
  if (mType == kTypeNone) mType = kTypeBool;
  InitDouble(name, defaultValue ? 1.0 : 0.0, 0.0, 1.0, 1.0, label, flags | kFlagStepped, group);
  SetDisplayText(0.0, offText);
  SetDisplayText(1.0, onText);
}

void IParam::InitEnum(const char* name, int defaultValue, int nEnums, const char* label, int flags,
                      const char* group, const char* listItems, ...)
{
  if (mType == kTypeNone) mType = kTypeEnum;
  InitDouble(name, static_cast<double>(defaultValue), 0.0, static_cast<double>(nEnums - 1), 1.0, label,
             flags | kFlagStepped, group);
  if (!listItems) return;

  SetDisplayText(0.0, listItems);
  va_list args;
  va_start(args, listItems);
  for (int i = 1; i < nEnums; ++i) SetDisplayText(static_cast<double>(i), va_arg(args, const char*));
  va_end(args);
}

void IParam::InitEnum(const char* name, int defaultValue, const std::vector<std::string>& listItems, int flags,
                      const char* group)
{
  if (mType == kTypeNone) mType = kTypeEnum;
  InitDouble(name, static_cast<double>(defaultValue), 0.0, static_cast<double>(listItems.size()) - 1.0, 1.0, "",
             flags | kFlagStepped, group);
  for (size_t i = 0; i < listItems.size(); ++i) SetDisplayText(static_cast<double>(i), listItems[i].c_str());
}

void IParam::InitInt(const char* name, int defaultValue, int minVal, int maxVal, const char* label, int flags,
                     const char* group)
{
  if (mType == kTypeNone) mType = kTypeInt;
  InitDouble(name, static_cast<double>(defaultValue), static_cast<double>(minVal), static_cast<double>(maxVal), 1.0,
             label, flags | kFlagStepped, group);
}

void IParam::InitFrequency(const char* name, double defaultVal, double minVal, double maxVal, double step, int flags,
                           const char* group)
{
  InitDouble(name, defaultVal, minVal, maxVal, step, "Hz", flags, group, ShapeExp(), kUnitFrequency);
}

void IParam::InitSeconds(const char* name, double defaultVal, double minVal, double maxVal, double step, int flags,
                         const char* group)
{
  InitDouble(name, defaultVal, minVal, maxVal, step, "Seconds", flags, group, ShapeLinear(), kUnitSeconds);
}

void IParam::InitMilliseconds(const char* name, double defaultVal, double minVal, double maxVal, int flags,
                              const char* group)
{
  InitDouble(name, defaultVal, minVal, maxVal, 1.0, "ms", flags, group, ShapeLinear(), kUnitMilliseconds);
}

void IParam::InitGain(const char* name, double defaultVal, double minVal, double maxVal, double step, int flags,
                      const char* group)
{
  InitDouble(name, defaultVal, minVal, maxVal, step, "dB", flags, group, ShapeLinear(), kUnitDB);
}

void IParam::InitPercentage(const char* name, double defaultVal, double minVal, double maxVal, int flags,
                            const char* group)
{
  InitDouble(name, defaultVal, minVal, maxVal, 1.0, "%", flags, group, ShapeLinear(), kUnitPercentage);
}

void IParam::InitDegrees(const char* name, double defaultVal, double minVal, double maxVal, int flags,
                         const char* group)
{
  InitDouble(name, defaultVal, minVal, maxVal, 1.0, "degrees", flags, group, ShapeLinear(), kUnitDegrees);
}

void IParam::InitPitch(const char* name, int defaultVal, int lowestNote, int highestNote, int flags,
                       const char* group, bool middleCisC4)
{
  static constexpr const char* kNoteNames[12] = {"C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#", "A ", "A#", "B "};

  if (mType == kTypeNone) mType = kTypeEnum;
  InitDouble(name, static_cast<double>(defaultVal), 0.0, static_cast<double>(highestNote - lowestNote), 1.0, "",
             flags | kFlagStepped, group);

  const int octaveOffset = middleCisC4 ? 1 : 2;
  for (int k = 0; k <= highestNote - lowestNote; ++k)
  {
    const int note = lowestNote + k;
    char text[kMaxTextLen];
    std::snprintf(text, sizeof(text), "%s%i", kNoteNames[FloorMod(note, 12)], FloorDiv(note, 12) - octaveOffset);
    SetDisplayText(static_cast<double>(k), text);
  }
}

void IParam::Init(const IParam& other, const char* searchStr, const char* replaceStr, const char* newGroup)
{
  std::string name = other.mName;
  if (searchStr && *searchStr)
  {
    const size_t pos = name.find(searchStr);
    if (pos != std::string::npos) name.replace(pos, std::strlen(searchStr), replaceStr ? replaceStr : "");
  }
  const std::string group = (newGroup && *newGroup) ? newGroup : other.mParamGroup;
  const std::string label = other.mLabel;
  // Taken before InitDouble so that initialising a parameter from itself copies each text once.
  const std::vector<DisplayText> texts = other.mDisplayTexts;

  if (mType == kTypeNone) mType = other.mType;
  InitDouble(name.c_str(), other.mDefault, other.mMin, other.mMax, other.mStep, label.c_str(), other.mFlags,
             group.c_str(), *other.mShape, other.mUnit, other.mDisplayFunction);
  mDisplayTexts.insert(mDisplayTexts.end(), texts.begin(), texts.end());
}

double IParam::Constrain(double value) const
{
  if (mFlags & kFlagStepped) value = std::round(value / mStep) * mStep;
  // Written so that a NaN ends at mMin instead of being stored.
  if (!(value >= mMin)) value = mMin;
  if (value > mMax) value = mMax;
  return value;
}

void IParam::Set(double value)
{
  mPreviousValue.store(mValue.load());
  mValue.store(Constrain(value));
}

double IParam::FromNormalized(double normalized) const
{
  return Constrain(mShape->NormalizedToValue(normalized, *this));
}

double IParam::ToNormalized(double value) const
{
  const double normalized = mShape->ValueToNormalized(Constrain(value), *this);
  if (!(normalized >= 0.0)) return 0.0;
  return normalized > 1.0 ? 1.0 : normalized;
}

void IParam::SetDisplayText(double value, const char* text)
{
  DisplayText entry{value, {}};
  CopyText(entry.mText, text);
  mDisplayTexts.push_back(entry);
}
