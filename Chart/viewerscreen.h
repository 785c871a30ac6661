#pragma once
// Form1, the chart viewer: the right button on the chart pops up the Chart
// menu of chart types; Next goes on to the questions.
#include "forms/screen.h"

class QMenu;

namespace deskset::chart {
class ChartControl;
}
namespace deskset::forms {
class CommandButton;
class Label;
}

namespace charttutor {

class Tutor;

struct ChartMenuItem {
  const char* name;
  const char* caption;
  int chartType;
  const char* toolTip;
};

class ViewerScreen : public deskset::forms::Screen {
  Q_OBJECT
 public:
  explicit ViewerScreen(Tutor& tutor);

  deskset::forms::Label* Label1;
  deskset::chart::ChartControl* MSChart1;
  deskset::forms::CommandButton* Command1;
  QMenu* Chart;

 private:
  void MSChart1_MouseDown(int button, int shift, QPoint at);
  void chartMenuItem_Click(const ChartMenuItem& item);
  void Command1_Click();
};

}  // namespace charttutor
