/*
 * Turns parameter values into display text and typed text back into values, and writes a
 * parameter's JSON description. Numbers are always written and read with "." as the decimal point,
 * whatever the C locale says: FormatFixed writes them, and ReadDecimal reads them through a cached
 * "C" locale. GetDisplay tries, in order, the display function, an exact display text, then the
 * formatted number after negation and display mapping. TryStringToValue undoes the same negation
 * and mapping before clamping with Constrain.
 */
#include "framework/plug/IParam.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace
{
constexpr size_t kMaxValueTextLen = 32;

// Fixed-point text of a value, always with "." as the decimal point whatever the C locale says.
std::string FormatFixed(double value, int precision)
{
  // Room for the 309 integer digits of the largest double, a sign, the point and the decimals.
  std::string text(312 + static_cast<size_t>(std::max(precision, 0)), '\0');
  // If to_chars fails, the text comes back empty rather than partly written.
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, precision);
  text.resize(result.ec == std::errc() ? static_cast<size_t>(result.ptr - text.data()) : 0);
  return text;
}

// A number that rounds to zero at the display precision reads as a plain zero, never "-0.0".
void DropSignOfZero(std::string& text)
{
  // Only a sign followed by nothing but zeros and points is dropped: "-0.00" becomes "0.00", while
  // "-0.01" and a lone "-" stay as they are.
  if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
}

locale_t CLocale()
{
  // Built on the first call and kept for the process, so each parse reuses one locale object.
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// Reads the decimal number at the start of text as the C library does in the "C" locale:
// leading blanks, sign, digits, point and exponent; no number gives 0. Only finite decimal
// numbers are taken: "nan", "inf", hexadecimal and numbers beyond the range of a double give
// *ok = false.
double ReadDecimal(const char* text, bool* ok)
{
  char* end = nullptr;
  const double value = strtod_l(text, &end, CLocale());
  // strtod accepts hexadecimal, so any 'x' in the consumed characters marks it for refusal. strtod
  // gives infinity for "inf" and for overflow, and NaN for "nan"; isfinite refuses those.
  const bool hex = std::find_if(text, static_cast<const char*>(end), [](char c) { return c == 'x' || c == 'X'; }) != end;
  *ok = !hex && std::isfinite(value);
  return *ok ? value : 0.0;
}
} // namespace

double ParseNumberWithKilo(const char* text, bool* ok)
{
  // A null text reads as an empty one: no number, 0, and ok true.
  std::string copy = text ? text : "";
  double factor = 1.0;
  size_t kilo = copy.find('k');
  // The lower-case 'k' is looked for first, so in "1K2k" the 'k' is the one taken.
  if (kilo == std::string::npos) kilo = copy.find('K');
  if (kilo != std::string::npos)
  {
    // "2k5" becomes "2.5" and gives 2500. "1.5k" becomes "1.5.", which reads as 1.5 and gives
    // 1500.
    copy[kilo] = '.';
    factor = 1000.0;
  }

  bool valid = false;
  double value = ReadDecimal(copy.c_str(), &valid) * factor;
  // A finite reading times 1000 can still overflow, as 1e306 does, and that case is refused too.
  if (!std::isfinite(value))
  {
    valid = false;
    value = 0.0;
  }
  if (ok) *ok = valid;
  return value;
}

const char* IParam::GetDisplayText(double value) const
{
  for (const DisplayText& entry : mDisplayTexts)
    if (entry.mValue == value) return entry.mText;
  return "";
}

const char* IParam::GetDisplayTextAtIdx(int idx, double* pValue) const
{
  // The index must be below NDisplayTexts(); the assert checks this only in builds without NDEBUG.
  assert(idx >= 0 && idx < NDisplayTexts());
  const DisplayText& entry = mDisplayTexts[static_cast<size_t>(idx)];
  if (pValue) *pValue = entry.mValue;
  return entry.mText;
}

bool IParam::MapDisplayText(const char* text, double* pValue) const
{
  for (const DisplayText& entry : mDisplayTexts)
  {
    // The first entry whose text matches exactly, case-sensitively, wins; on no match *pValue is
    // left untouched.
    if (std::strcmp(entry.mText, text) == 0)
    {
      *pValue = entry.mValue;
      return true;
    }
  }
  return false;
}

void IParam::GetDisplay(double value, bool normalized, std::string& out, bool withDisplayText) const
{
  if (normalized) value = FromNormalized(value);

  if (mDisplayFunction)
  {
    mDisplayFunction(value, out);
    // The display function's output is cut to 32 characters, like the formatted number below.
    if (out.size() > kMaxValueTextLen) out.resize(kMaxValueTextLen);
    return;
  }

  if (withDisplayText)
  {
    const auto entry = std::find_if(mDisplayTexts.begin(), mDisplayTexts.end(),
                                    [value](const DisplayText& e) { return e.mValue == value; });
    // An entry with an empty text does not count, and the number is shown instead.
    if (entry != mDisplayTexts.end() && entry->mText[0] != '\0')
    {
      out = entry->mText;
      return;
    }
  }

  const double d = GetNegateDisplay() ? -value : value;
  // This turns -0.0 into +0.0, so a negated zero cannot print as "-0".
  double z = (d == 0.0) ? 0.0 : d;

  if (mDisplayPrecision == 0)
  {
    // At precision 0 the value is rounded and printed without any "+", even when sign display is
    // set.
    out = FormatFixed(std::round(z), 0);
  }
  else if (GetSignDisplay() && d != 0.0)
  {
    out = FormatFixed(z, mDisplayPrecision);
    // Only positive values get the "+"; to_chars already writes the "-" for negative ones.
    if (z > 0.0) out.insert(out.begin(), '+');
  }
  else
  {
    if (mDisplayMapping == kDisplayLinear)
    {
      // Linear mapping treats z as 0..1 across the mapped range: with map 20..80, 0.5 shows as 50.
      z = z * (mDisplayMapMax - mDisplayMapMin) + mDisplayMapMin;
    }
    else if (mDisplayMapping == kDisplayBipolar)
    {
      if (z > 0.0)
      {
        // Bipolar mapping scales positive values by |max| and the rest by |min|: with max 12, 0.5
        // shows as 6.
        z *= std::fabs(mDisplayMapMax);
      }
      else
      {
        z *= std::fabs(mDisplayMapMin);
        // The negated test also sends NaN to "-inf ".
        if (!(z > mMinusInfThreshold))
        {
          out = "-inf ";
          return;
        }
      }
    }
    out = FormatFixed(z, mDisplayPrecision);
  }

  DropSignOfZero(out);
  if (out.size() > kMaxValueTextLen) out.resize(kMaxValueTextLen);
}

void IParam::GetDisplayWithLabel(std::string& out, bool withDisplayText) const
{
  GetDisplay(Value(), false, out, withDisplayText);
  if (mLabel[0] != '\0')
  {
    out += ' ';
    out += mLabel;
  }
}

double IParam::StringToValue(const char* text) const
{
  double value = Value();
  // If the text is refused, value keeps the current value, which is what StringToValue promises.
  TryStringToValue(text, &value);
  return value;
}

bool IParam::TryStringToValue(const char* text, double* pValue) const
{
  if (MapDisplayText(text, pValue)) return true;

  // For bool and enum parameters, a text that matches no display text gives 0 instead of being
  // parsed.
  if (mType == kTypeBool || mType == kTypeEnum)
  {
    *pValue = 0.0;
    return true;
  }

  bool ok = false;
  double v = ParseNumberWithKilo(text, &ok);
  if (!ok) return false;
  // Undo the steps in the reverse order GetDisplay applied them: negation first, then the mapping.
  if (GetNegateDisplay()) v = -v;

  if (mDisplayMapping == kDisplayLinear)
  {
    v = (v - mDisplayMapMin) / (mDisplayMapMax - mDisplayMapMin);
  }
  else if (mDisplayMapping == kDisplayBipolar)
  {
    const double divisor = v > 0.0 ? mDisplayMapMax : mDisplayMapMin;
    // The divisor's side follows the sign of v, as in GetDisplay: with map -60..12, "-30" gives
    // -30/60 = -0.5. A zero divisor gives 0.
    v = divisor == 0.0 ? 0.0 : v / std::fabs(divisor);
  }

  *pValue = Constrain(v);
  return true;
}

void IParam::GetJSON(std::string& out, int idx) const
{
  // Indexed by EParamType value; the range check below leaves out kTypeNone, so that type writes
  // no "type" field.
  static constexpr const char* kTypeNames[] = {"", "bool", "int", "enum", "float"};

  char field[8192];
  out += '{';
  std::snprintf(field, sizeof(field), "\"id\":%i, ", idx);
  out += field;
  std::snprintf(field, sizeof(field), "\"name\":\"%s\", ", mName);
  out += field;
  if (mType >= kTypeBool && mType <= kTypeDouble)
  {
    std::snprintf(field, sizeof(field), "\"type\":\"%s\", ", kTypeNames[mType]);
    out += field;
  }
  // The bounds and default are written with six decimals, using FormatFixed's "." whatever the
  // locale.
  out += "\"min\":" + FormatFixed(mMin, 6) + ", ";
  out += "\"max\":" + FormatFixed(mMax, 6) + ", ";
  out += "\"default\":" + FormatFixed(mDefault, 6) + ", ";
  out += "\"rate\":\"control\"";
  out += '}';
}
