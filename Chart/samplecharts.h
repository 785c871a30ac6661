#pragma once
// The sample chart each screen shows: its data and its starting type.
#include "chartdata.h"

namespace charttutor {

struct SampleChart {
  int startingType;
  deskset::chart::ChartData data;
};

// The charts of Form1 to Form4, in that order.
const SampleChart& sampleChart(int form);

}  // namespace charttutor
