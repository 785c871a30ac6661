/*
 * One class serves all three question screens, each built from its own row of a table. The
 * constructor lays out the chart, options and button from the row, and the Next handler judges the
 * choice, adds to the shared Tutor::Marks and shows the screen the row names. The rows so form a
 * chain from Form2 to Form5.
 */
#include "questionscreen.h"

#include <QRadioButton>
#include <array>

#include "chartcontrol.h"
#include "design.h"
#include "dialogs.h"
#include "forms/controls.h"
#include "forms/program.h"
#include "samplecharts.h"
#include "tutor.h"

namespace charttutor {

namespace {
// The right option must name the type its sample chart starts with: Form3's chart starts as type
// 5, which the viewer's menu calls 2dArea, option 2 here.
constexpr std::array<Question, 3> kQuestions{{
    {"Form2", 2, true, {"2dBar", "3dBar", "2dLine"}, 1, "Form3"},
    {"Form3", 3, false, {"3dArea", "2dArea", "2dCombination"}, 2, "Form4"},
    {"Form4", 4, false, {"2dLine", "2dStep", "3dStep"}, 1, "Form5"},
}};
}  // namespace

// The span looks into static storage, so screens may keep references to its rows.
std::span<const Question> questions() { return kQuestions; }

QuestionScreen::QuestionScreen(Tutor& tutor, const Question& question)
    : Screen(tutor, QString::fromLatin1(question.screen)), tutor_(tutor), question_(question) {
  applyTutorDesign(*this);

  // Without the label the chart takes its place too.
  const QRect chartPlace = question.hasLabel ? QRect(120, 660, 4575, 3720) : QRect(120, 120, 4575, 4260);
  MSChart1 = new deskset::chart::ChartControl(client());
  place(MSChart1, QStringLiteral("MSChart1"), chartPlace);
  const SampleChart& sample = sampleChart(question.chart);
  MSChart1->setData(sample.data);
  MSChart1->setChartType(sample.startingType);

  if (question.hasLabel) {
    Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Select the Chart name from the options."),
                      {120, 60, 6645, 600});
    Label1->setFont(deskset::designFont(QStringLiteral("MS Sans Serif"), 13.5));
  }

  const QFont optionFont = deskset::designFont(QStringLiteral("MS Sans Serif"), 9.75, true);
  // Pointers to the members let the loop fill Option1 to Option3, at tops 1320, 1920 and 2520.
  QRadioButton** options[] = {&Option1, &Option2, &Option3};
  for (int i = 0; i < 3; ++i) {
    *options[i] = addOption(QStringLiteral("Option%1").arg(i + 1), QString::fromLatin1(question.options[i]),
                            {4815, 1320 + i * 600, 1980, 375});
    (*options[i])->setFont(optionFont);
  }

  Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Next"), {5550, 3960, 1215, 435});
  Command1->setFont(optionFont);
  connect(Command1, &QPushButton::clicked, this, &QuestionScreen::Command1_Click);
}

void QuestionScreen::Command1_Click() {
  const QRadioButton* right[] = {Option1, Option2, Option3};
  // rightOption counts from 1, the array from 0. With nothing chosen this is false, so it counts
  // as wrong.
  if (right[question_.rightOption - 1]->isChecked()) {
    dialogs().messageBox(QStringLiteral("Correct Answer"), deskset::StyleOkExclamation, QStringLiteral("Correct"));
    tutor_.Marks = qint16(tutor_.Marks + 5);
  } else {
    dialogs().messageBox(QStringLiteral("Wrong Choice"), deskset::StyleOkExclamation, QStringLiteral("Wrong"));
  }
  // Right and wrong both come here, so a question is answered once.
  program().hide(objectName());
  program().show(QString::fromLatin1(question_.next));
}

}  // namespace charttutor
