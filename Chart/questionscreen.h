#pragma once
// Form2 to Form4, the chart questions: a chart, three chart-type names, and
// Next, which tells right from wrong, counts the marks and goes on.
#include <span>

#include "forms/screen.h"

class QRadioButton;

namespace deskset::chart {
class ChartControl;
}
namespace deskset::forms {
class CommandButton;
class Label;
}

namespace charttutor {

class Tutor;

struct Question {
  const char* screen;
  int chart;  // the sample chart, by form number
  bool hasLabel;
  const char* options[3];
  int rightOption;  // 1 to 3
  const char* next;
};

std::span<const Question> questions();

class QuestionScreen : public deskset::forms::Screen {
  Q_OBJECT
 public:
  QuestionScreen(Tutor& tutor, const Question& question);

  deskset::forms::Label* Label1 = nullptr;  // Form2 only
  deskset::chart::ChartControl* MSChart1;
  QRadioButton* Option1;
  QRadioButton* Option2;
  QRadioButton* Option3;
  deskset::forms::CommandButton* Command1;

 private:
  void Command1_Click();

  Tutor& tutor_;
  const Question& question_;
};

}  // namespace charttutor
