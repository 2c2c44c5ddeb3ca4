#pragma once

class IPlugBase;

// One row of a parameter filter table. The filter reads only mIndex.
struct SelectedParamRow
{
  const char* mId;     // parameter identifier, e.g. "kMeterMode"; null in the end row
  int mIndex;          // parameter index; -1 ends the table
  int mKind;           // 2 enumeration, 4 real value
  const char* mFormat; // print format of the value; null in the end row
};

// Index of a first row that makes a table stand for "every parameter whose
// mPresetInclude flag is set" instead of listing indexes.
constexpr int kFilterByPresetInclude = -2;

// The meter mode and the six reference levels: what a preset recalled from the preset
// menu changes, and what a preset-file load resets to the defaults first.
extern const SelectedParamRow SelectedParamTable[];

// True when the readers' filter admits the parameter: by mPresetInclude when the first
// row says so, else when a row before the end row has its index. A null table admits
// nothing.
bool FilterAdmits(const SelectedParamRow* table, const IPlugBase& plug, int paramIdx);

// The writers' filter: only listed indexes count, whatever the first row holds.
bool FilterListsIndex(const SelectedParamRow* table, int paramIdx);
