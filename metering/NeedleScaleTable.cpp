#include "metering/NeedleScaleTable.h"

#include <algorithm>

void AddScalePoint(NeedleScaleTable& table, double level, double position)
{
  if (table.points.empty())
    table.minLevel = table.maxLevel = level;
  else
  {
    table.minLevel = std::min(table.minLevel, level);
    table.maxLevel = std::max(table.maxLevel, level);
  }
  table.points.push_back({level, position});
}

void ClearScalePoints(NeedleScaleTable& table)
{
  std::vector<ScalePoint>().swap(table.points);
}

double NeedlePositionForLevel(const NeedleScaleTable& table, double level)
{
  double x = level;
  if (x < table.minLevel)
    x = table.minLevel;
  else if (x > table.maxLevel)
    x = table.maxLevel;

  const size_t count = table.points.size();
  if (count == 0)
    return 0.0;
  if (count == 1)
    return table.points[0].position;

  size_t i = 0;
  for (size_t j = 0; j + 1 < count; ++j)
    if (table.points[j].level <= x)
      i = j;
  const ScalePoint& p0 = table.points[i];
  const ScalePoint& p1 = table.points[i + 1];
  const double slope = (p1.position - p0.position) / (p1.level - p0.level);
  return x * slope + (p1.position - p1.level * slope);
}
