#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IParam;

// Value text buffer: at most 32 characters are kept.
using IParamDisplayFunc = std::function<void(double value, std::string& out)>;

// One plug-in parameter: kind, range, step, default, current value, texts and shape.
// Thread contract: everything but the value is written once on the main thread during
// construction and read-only afterwards; mValue/mPreviousValue are atomic and may be
// set from the audio thread (host automation) while the main thread reads them.
class IParam
{
public:
  enum EParamType { kTypeNone = 0, kTypeBool = 1, kTypeInt = 2, kTypeEnum = 3, kTypeDouble = 4 };
  enum EParamUnit { kUnitPercentage = 0, kUnitSeconds = 1, kUnitMilliseconds = 2, kUnitDB = 4,
                    kUnitDegrees = 8, kUnitFrequency = 12, kUnitCustom = 21 };
  enum EDisplayMapping { kDisplayNone = 0, kDisplayBipolar = 1, kDisplayLinear = 2 };
  enum EFlags
  {
    kNoFlags = 0,
    kFlagCannotAutomate = 0x1,
    kFlagStepped = 0x2,
    kFlagNegateDisplay = 0x4,
    kFlagSignDisplay = 0x8,
    kFlagMeta = 0x10 // stored and copied, tested by no operation
  };

  static constexpr int kMaxTextLen = 32; // text fields hold at most 31 characters

  // Value shape: maps normalised 0..1 to plain values and back. Keeps no pointer to
  // its parameter; neither direction clamps.
  struct Shape
  {
    virtual ~Shape() = default;
    virtual Shape* Clone() const = 0;
    virtual void Init(const IParam& param) = 0;
    virtual int GetDisplayType() const = 0;
    virtual double NormalizedToValue(double normalized, const IParam& param) const = 0;
    virtual double ValueToNormalized(double value, const IParam& param) const = 0;
  };

  struct ShapeLinear : Shape
  {
    Shape* Clone() const override { return new ShapeLinear(*this); }
    void Init(const IParam&) override {}
    int GetDisplayType() const override { return 0; }
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;
  };

  struct ShapePowCurve : Shape
  {
    explicit ShapePowCurve(double power) : mPower(power) {}
    Shape* Clone() const override { return new ShapePowCurve(*this); }
    void Init(const IParam&) override {}
    int GetDisplayType() const override;
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;
    double mPower;
  };

  struct ShapeExp : Shape
  {
    Shape* Clone() const override { return new ShapeExp(*this); }
    void Init(const IParam& param) override;
    int GetDisplayType() const override { return 1; }
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;
    double mMul = 1.0;
    double mAdd = 1.0;
  };

  IParam();
  ~IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  // Initialisation; the first Init on a parameter decides its kind.
  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", int flags = 0, const char* group = "",
                  const Shape& shape = ShapeLinear(), EParamUnit unit = kUnitCustom,
                  IParamDisplayFunc displayFunc = nullptr);
  void InitBool(const char* name, bool defaultValue, const char* label = "", int flags = 0,
                const char* group = "", const char* offText = "off", const char* onText = "on");
  // Without a first text, no display texts are added (the caller adds them).
  void InitEnum(const char* name, int defaultValue, int nEnums, const char* label = "", int flags = 0,
                const char* group = "", const char* listItems = nullptr, ...);
  void InitEnum(const char* name, int defaultValue, const std::vector<std::string>& listItems,
                int flags = 0, const char* group = "");
  void InitInt(const char* name, int defaultValue, int minVal, int maxVal, const char* label = "",
               int flags = 0, const char* group = "");
  void InitFrequency(const char* name, double defaultVal, double minVal, double maxVal, double step,
                     int flags = 0, const char* group = "");
  void InitSeconds(const char* name, double defaultVal, double minVal, double maxVal, double step,
                   int flags = 0, const char* group = "");
  void InitMilliseconds(const char* name, double defaultVal, double minVal, double maxVal, int flags = 0,
                        const char* group = "");
  void InitGain(const char* name, double defaultVal, double minVal, double maxVal, double step,
                int flags = 0, const char* group = "");
  void InitPercentage(const char* name, double defaultVal, double minVal, double maxVal, int flags = 0,
                      const char* group = "");
  void InitDegrees(const char* name, double defaultVal, double minVal, double maxVal, int flags = 0,
                   const char* group = "");
  void InitPitch(const char* name, int defaultVal, int lowestNote, int highestNote, int flags = 0,
                 const char* group = "", bool middleCisC4 = false);
  void Init(const IParam& other, const char* searchStr, const char* replaceStr, const char* newGroup = "");

  // Values.
  double Constrain(double value) const;
  void Set(double value);
  double FromNormalized(double normalized) const;
  double ToNormalized(double value) const;
  void SetNormalized(double normalized) { Set(FromNormalized(normalized)); }
  double GetNormalized() const { return ToNormalized(Value()); }
  double Value() const { return mValue.load(); }
  double PreviousValue() const { return mPreviousValue.load(); }
  bool Bool() const { return Value() >= 0.5; }
  int Int() const { return static_cast<int>(Value()); }
  void SetToDefault() { Set(mDefault); }

  // Display texts and value texts.
  void SetDisplayText(double value, const char* text);
  int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }
  const char* GetDisplayText(double value) const;
  const char* GetDisplayTextAtIdx(int idx, double* pValue = nullptr) const;
  bool MapDisplayText(const char* text, double* pValue) const;
  void GetDisplay(double value, bool normalized, std::string& out, bool withDisplayText = true) const;
  void GetDisplay(std::string& out, bool withDisplayText = true) const { GetDisplay(Value(), false, out, withDisplayText); }
  void GetDisplayWithLabel(std::string& out, bool withDisplayText = true) const;
  // The value for a typed text: a display text's value, else (bool and enum) 0, else the
  // number read by ParseNumberWithKilo, stepped and clamped. A text that ParseNumberWithKilo
  // refuses gives the current value, so that setting the result changes nothing.
  double StringToValue(const char* text) const;
  // As StringToValue, but false (and *pValue untouched) for a text that ParseNumberWithKilo
  // refuses and that matches no display text.
  bool TryStringToValue(const char* text, double* pValue) const;
  void GetJSON(std::string& out, int idx) const;
  void PrintDetails() const {}

  // Accessors.
  const char* GetName() const { return mName; }
  const char* GetLabel() const { return mLabel; }
  const char* GetGroup() const { return mParamGroup; }
  void GetBounds(double& lo, double& hi) const { lo = mMin; hi = mMax; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetRange() const { return mMax - mMin; }
  double GetStep() const { return mStep; }
  double GetDefault(bool normalized = false) const { return normalized ? ToNormalized(mDefault) : mDefault; }
  EParamType Type() const { return mType; }
  EParamUnit Unit() const { return mUnit; }
  int GetFlags() const { return mFlags; }
  bool GetCanAutomate() const { return !(mFlags & kFlagCannotAutomate); }
  bool GetStepped() const { return (mFlags & kFlagStepped) != 0; }
  bool GetNegateDisplay() const { return (mFlags & kFlagNegateDisplay) != 0; }
  bool GetSignDisplay() const { return (mFlags & kFlagSignDisplay) != 0; }
  int GetDisplayPrecision() const { return mDisplayPrecision; }
  void SetDisplayPrecision(int precision) { mDisplayPrecision = precision; }
  const Shape& GetShape() const { return *mShape; }
  int GetDisplayMapping() const { return mDisplayMapping; }
  bool GetPresetInclude() const { return mPresetInclude; }
  bool GetPresetExclude() const { return mPresetExclude; }

private:
  struct DisplayText
  {
    double mValue;
    char mText[kMaxTextLen];
  };

  EParamType mType = kTypeNone;
  EParamUnit mUnit = kUnitCustom;
  std::atomic<double> mValue{0.0};
  std::atomic<double> mPreviousValue{0.0};
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mDefault = 0.0;
  int mDisplayPrecision = 0;
  int mFlags = 0;
  int mDisplayMapping = kDisplayNone;
  double mDisplayMapMin = 0.0;
  double mDisplayMapMax = 1.0;
  double mMinusInfThreshold = -1.0;
  bool mPresetInclude = true;
  bool mPresetExclude = false;
  char mName[kMaxTextLen] = {};
  char mLabel[kMaxTextLen] = {};
  char mParamGroup[kMaxTextLen] = {};
  std::unique_ptr<Shape> mShape;
  IParamDisplayFunc mDisplayFunction;
  std::vector<DisplayText> mDisplayTexts;
};

// Reads a decimal number independently of the C locale; the first lower-case "k"
// (or, when there is none, the first upper-case "K") acts as a decimal point and a
// factor of 1000. Reading stops at the first character that cannot continue the number,
// and a text without a number gives 0. "nan", "inf", hexadecimal and numbers beyond the
// range of a double are refused: the result is 0 and *ok false.
double ParseNumberWithKilo(const char* text, bool* ok = nullptr);
