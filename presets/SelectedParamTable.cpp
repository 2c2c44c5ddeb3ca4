/*
 * Defines the meter-mode and reference-level table and two lookups: FilterListsIndex scans the
 * rows up to the -1 end row, while FilterAdmits first honours a -2 first row.
 */
#include "presets/SelectedParamTable.h"

#include "framework/plug/IPlugBase.h"

const SelectedParamRow SelectedParamTable[] = {
  {"kMeterMode", 3, 2, "%d"},
  {"kRefLevelPeak", 13, 4, "%.1lf"},
  {"kRefLevelEBU", 14, 4, "%.1lf"},
  {"kRefLevelRMS", 15, 4, "%.1lf"},
  {"kRefLevelVU", 16, 4, "%.1lf"},
  {"kRefLevelPPM", 17, 4, "%.1lf"},
  {"kRefLevelEBUPPM", 18, 4, "%.1lf"},
  {nullptr, -1, 0, nullptr},
};

bool FilterListsIndex(const SelectedParamRow* table, int paramIdx)
{
  if (!table) return false;
  for (const SelectedParamRow* row = table; row->mIndex != -1; ++row)
    if (row->mIndex == paramIdx) return true;
  return false;
}

bool FilterAdmits(const SelectedParamRow* table, const IPlugBase& plug, int paramIdx)
{
  if (!table) return false;
  // With the -2 marker the parameter's own preset-include flag decides, and an index with no
  // parameter is refused.
  if (table->mIndex == kFilterByPresetInclude)
  {
    const IParam* param = plug.GetParam(paramIdx);
    return param && param->GetPresetInclude();
  }
  return FilterListsIndex(table, paramIdx);
}
