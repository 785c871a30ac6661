/*
 * Builds the chart viewer and turns each choice from its pop-up menu into a chart type and a
 * tooltip. One constant table feeds the menu: the constructor makes an action from each row and
 * hands that same row to the click step. A right press on the chart or a menu key opens the menu,
 * and a choice leaves the chart's data alone. Next hides this screen and shows the first question.
 */
#include "viewerscreen.h"

#include <QAction>
#include <QMenu>
#include <array>

#include "chartcontrol.h"
#include "design.h"
#include "forms/controls.h"
#include "forms/program.h"
#include "forms/step.h"
#include "samplecharts.h"
#include "tutor.h"

namespace charttutor {

namespace {
// The types jump from 9 to 14 and 16, so a type can't be worked out from its row number. Row order
// is menu order.
constexpr std::array<ChartMenuItem, 12> kChartMenu{{
    {"threedBar", "3d Bar", 0, "3dBar"},
    {"twodBar", "2d Bar", 1, "2dBar"},
    {"threedLine", "3d Line", 2, "3dLine"},
    {"twodLine", "2d  Line", 3, "2dLine"},
    {"threedArea", "3d Area", 4, "3dArea"},
    {"twodArea", "2d Area", 5, "2dArea"},
    {"threedStep", "3d Step", 6, "3dStep"},
    {"twodStep", "2d Step", 7, "2dStep"},
    {"threedCombination", "3d Combination", 8, "3dCombination"},
    {"twodCombination", "2d Combination", 9, "2dCombination"},
    {"twodPie", "2d Pie", 14, "2dPie"},
    {"twodXY", "2dXY", 16, "2dXY"},
}};
}  // namespace

ViewerScreen::ViewerScreen(Tutor& tutor) : Screen(tutor, QStringLiteral("Form1")) {
  applyTutorDesign(*this);

  // The chart comes first in the tab order.
  MSChart1 = new deskset::chart::ChartControl(client());
  place(MSChart1, QStringLiteral("MSChart1"), {120, 720, 6645, 3120});
  const SampleChart& sample = sampleChart(1);
  MSChart1->setData(sample.data);
  MSChart1->setChartType(sample.startingType);

  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("View the Charts by selecting them from the popup menu."),
                    {60, 60, 6765, 630});
  Label1->setFont(deskset::designFont(QStringLiteral("MS Sans Serif"), 13.5));
  Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Next"), {5550, 3960, 1215, 435});
  Command1->setFont(deskset::designFont(QStringLiteral("MS Sans Serif"), 9.75, true));

  Chart = addMenu(QStringLiteral("Chart"), QStringLiteral("Chart"), false);
  for (const ChartMenuItem& item : kChartMenu) {
    QAction* action = addMenuItem(Chart, QString::fromLatin1(item.name), QString::fromLatin1(item.caption));
    // The lambda keeps a reference to the table row, which lives as long as the program. Looping
    // over copies would leave that reference dangling after each pass.
    deskset::forms::connectStep(action, &QAction::triggered, this, [this, &item] { chartMenuItem_Click(item); });
  }
  // The keyboard's way to the same menu.
  deskset::forms::popUpOnMenuKeys(MSChart1, Chart);
  MSChart1->setAccessibleName(tr("Chart"));

  deskset::forms::connectStep(MSChart1, &deskset::chart::ChartControl::mouseDown, this,
                              &ViewerScreen::MSChart1_MouseDown);
  connect(Command1, &QPushButton::clicked, this, &ViewerScreen::Command1_Click);
}

void ViewerScreen::MSChart1_MouseDown(int button, int, QPoint at) {
  // The position arrives in the chart's coordinates, while popup expects screen coordinates.
  if (button == deskset::chart::ChartControl::RightButton) Chart->popup(MSChart1->mapToGlobal(at));
}

void ViewerScreen::chartMenuItem_Click(const ChartMenuItem& item) {
  MSChart1->setChartType(item.chartType);
  MSChart1->setToolTipText(QString::fromLatin1(item.toolTip));
}

void ViewerScreen::Command1_Click() {
  program().hide(QStringLiteral("Form1"));
  program().show(QStringLiteral("Form2"));
}

}  // namespace charttutor
