#pragma once
// The chart types the control draws, under their published chart-type values.
#include <span>

namespace deskset::chart {

enum class ChartKind { Bar, Line, Area, Step, Combination, Pie, XY };

struct ChartType {
  int code;  // the published value
  ChartKind kind;
  bool threeD;
  const char* name;
};

std::span<const ChartType> chartTypes();
// nullptr for a value the control does not draw.
const ChartType* findChartType(int code);

}  // namespace deskset::chart
