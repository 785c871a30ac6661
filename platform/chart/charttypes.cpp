/*
 * Keeps the drawable chart types in one constant table, and hands it out whole or finds one entry
 * by its code.
 */
#include "charttypes.h"

#include <algorithm>
#include <array>

namespace deskset::chart {

namespace {
constexpr std::array<ChartType, 12> kTypes{{
    {0, ChartKind::Bar, true, "3d Bar"},
    {1, ChartKind::Bar, false, "2d Bar"},
    {2, ChartKind::Line, true, "3d Line"},
    {3, ChartKind::Line, false, "2d Line"},
    {4, ChartKind::Area, true, "3d Area"},
    {5, ChartKind::Area, false, "2d Area"},
    {6, ChartKind::Step, true, "3d Step"},
    {7, ChartKind::Step, false, "2d Step"},
    {8, ChartKind::Combination, true, "3d Combination"},
    {9, ChartKind::Combination, false, "2d Combination"},
    {14, ChartKind::Pie, false, "2d Pie"},
    {16, ChartKind::XY, false, "2d XY"},
}};
}  // namespace

std::span<const ChartType> chartTypes() { return kTypes; }

// The codes have gaps, so a code is no index: 14 sits at position 10, and 10 itself matches
// nothing. The result points into the constant table, so it stays valid and the caller must not
// free it.
const ChartType* findChartType(int code) {
  const auto it = std::find_if(kTypes.begin(), kTypes.end(), [code](const ChartType& t) { return t.code == code; });
  return it == kTypes.end() ? nullptr : &*it;
}

}  // namespace deskset::chart
