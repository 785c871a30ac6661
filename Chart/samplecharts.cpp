/*
 * Keeps the fixed sample data and starting type of four screens and hands them out by form number.
 */
#include "samplecharts.h"

#include <array>

namespace charttutor {

const SampleChart& sampleChart(int form) {
  using deskset::chart::ChartData;
  // Built on the first call and kept until exit, so returned references stay valid.
  static const std::array<SampleChart, 4> charts{{
      {0, ChartData::fromRows({{41, 67, 34, 0}, {69, 24, 78, 58}, {62, 64, 5, 45}, {81, 27, 61, 91}, {95, 42, 27, 36}})},
      {1, ChartData::fromRows({{57, 87, 53, 83}, {45, 9, 9, 58}, {21, 88, 22, 46}, {6, 30, 13, 68}, {0, 91, 62, 55}})},
      {5, ChartData::fromRows({{10, 59, 24, 37}, {48, 83, 95, 41}, {2, 50, 91, 36}, {74, 20, 96, 21}, {48, 99, 68, 84}})},
      {3, ChartData::fromRows({{81, 34, 53, 99}, {18, 38, 0, 88}, {27, 67, 28, 93}, {48, 83, 7, 21}, {10, 17, 13, 14}})},
  }};
  // Form 1 is index 0. Release builds usually drop this check, so callers must keep to 1 to 4.
  Q_ASSERT(form >= 1 && form <= int(charts.size()));
  return charts[std::size_t(form - 1)];
}

}  // namespace charttutor
