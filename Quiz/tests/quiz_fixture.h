#pragma once
// Plays the quiz on its real screens, offscreen, with scripted boxes, time
// moved by hand, and a working directory that holds the answer pictures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "forms/controls.h"
#include "forms/timer.h"
#include "instructionsscreen.h"
#include "levelonequestion.h"
#include "leveltwoquestion.h"
#include "nameentryscreen.h"
#include "quizprogram.h"
#include "resultscreen.h"
#include "qt_print.h"
#include "scripted_dialogs.h"
#include "welcomescreen.h"
#include "widget_input.h"

namespace quiz::testing {

inline QStringList allScreens() {
  QStringList names;
  for (int i = 1; i <= 26; ++i) names << QStringLiteral("Form%1").arg(i);
  return names;
}

class QuizTest : public ::testing::Test {
 protected:
  void SetUp() override {
    deskset::forms::TickSource::install(&ticks);
    previousDir = QDir::currentPath();
    ASSERT_TRUE(work.isValid());
    withPictures(true);
    program = std::make_unique<QuizProgram>(dialogs);
  }
  void TearDown() override {
    program.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QDir::setCurrent(previousDir);
    deskset::forms::TickSource::install(nullptr);
  }

  // The working directory, with or without the answer pictures of setup-data.
  void withPictures(bool on) {
    const QDir dir(work.path());
    if (on) {
      dir.mkpath(QStringLiteral("project"));
      for (const char* f : {"correct.bmp", "incorrect.bmp", "cor.bmp", "incor.bmp"}) {
        const QString name = QString::fromLatin1(f);
        QFile::copy(QStringLiteral(QUIZ_PICTURES_DIR "/") + name, dir.filePath(QStringLiteral("project/") + name));
      }
    } else {
      QDir(dir.filePath(QStringLiteral("project"))).removeRecursively();
    }
    QDir::setCurrent(work.path());
  }

  // The screens on view; a well-behaved quiz shows one at a time.
  QStringList visible() const {
    QStringList out;
    for (const QString& name : allScreens())
      if (auto* s = program->existing(name); s && s->isVisible()) out << name;
    return out;
  }
  template <class S>
  S* on(const QString& name) {
    EXPECT_EQ(visible(), QStringList{name});
    return qobject_cast<S*>(program->existing(name));
  }

  // Start to the name entry.
  void toNameEntry() {
    program->start();
    on<WelcomeScreen>(QStringLiteral("Form1"))->Command1->click();
    on<InstructionsScreen>(QStringLiteral("Form2"))->Command1->click();
  }
  void enterName(const QString& name) {
    auto* form3 = on<NameEntryScreen>(QStringLiteral("Form3"));
    form3->Text1->setText(name);
    form3->Command1->click();
  }
  // Answers question n (1 to 10) of level one with option 1 to 3, or none
  // (0), and goes on as the player would.
  void answerLevelOne(int n, int option) {
    auto* q = on<LevelOneQuestion>(QStringLiteral("Form%1").arg(n + 3));
    ASSERT_TRUE(q);
    QRadioButton* options[] = {q->Option1, q->Option2, q->Option3};
    if (option > 0) options[option - 1]->click();
    q->Command1->click();
    if (program->existing(q->objectName()) == q) QTest::mouseClick(q->Image1, Qt::LeftButton);
  }
  void playLevelOne(const std::vector<int>& options) {
    for (size_t i = 0; i < options.size(); ++i) answerLevelOne(static_cast<int>(i) + 1, options[i]);
  }
  // Types the ten answers of level two (an empty text stands for Cancel).
  void playLevelTwo(const QStringList& answers) {
    on<ResultScreen>(QStringLiteral("Form14"))->Command1->click();
    for (const QString& a : answers) dialogs.queueInput(a);
    on<InstructionsScreen>(QStringLiteral("Form15"))->Command1->click();
    for (int n = 16; n <= 25; ++n) on<LevelTwoQuestion>(QStringLiteral("Form%1").arg(n))->Command1->click();
  }

  static std::vector<int> rightOptions() { return {1, 2, 2, 3, 1, 3, 1, 3, 2, 2}; }
  static std::vector<int> wrongOptions() { return {2, 1, 1, 1, 2, 1, 2, 1, 1, 1}; }
  static QStringList rightAnswers() {
    return {QStringLiteral("ALLAN OCTAVIAN HUME"), QStringLiteral("TAKKA"),   QStringLiteral("R.K. NARAYAN"),
            QStringLiteral("CANADA"),              QStringLiteral("UDAIPUR"), QStringLiteral("BEES"),
            QStringLiteral("MICHAEL FARADAY"),     QStringLiteral("HAMLET"),  QStringLiteral("GANGA"),
            QStringLiteral("HYDERABAD")};
  }

  deskset::forms::ManualTicks ticks;
  deskset::testing::ScriptedDialogs dialogs{QStringLiteral("quiz")};
  std::unique_ptr<QuizProgram> program;
  QTemporaryDir work;
  QString previousDir;
};

}  // namespace quiz::testing
