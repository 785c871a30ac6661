/*
 * Builds the closing screen and fills it from the tutor's running total. The constructor sets the
 * fixed heading and leaves Label2 and Label1 blank; load() writes both from Tutor::Marks, which
 * the question screens have added to by then. The button passes control to the program, which ends
 * with status 0.
 */
#include "marksscreen.h"

#include "design.h"
#include "forms/controls.h"
#include "forms/program.h"
#include "tutor.h"

namespace charttutor {

MarksScreen::MarksScreen(Tutor& tutor) : Screen(tutor, QStringLiteral("Form5")), tutor_(tutor) {
  applyTutorDesign(*this);
  const QString font = QStringLiteral("MS Sans Serif");

  Label3 = addLabel(QStringLiteral("Label3"), QStringLiteral("Marks Obtained"), {120, 360, 6645, 420});
  Label3->setFont(deskset::designFont(font, 13.5));
  Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QPalette highlight = Label3->palette();
  highlight.setColor(QPalette::WindowText, deskset::colorFromCode(0x8000000Du));
  Label3->setPalette(highlight);

  Label2 = addLabel(QStringLiteral("Label2"), QString(), {120, 900, 6645, 720});
  Label2->setFont(deskset::designFont(font, 24));
  Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  Label1 = addLabel(QStringLiteral("Label1"), QString(), {360, 1860, 6165, 1500});
  Label1->setFont(deskset::designFont(font, 18, true));

  Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&End"), {2835, 3720, 1215, 435});
  connect(Command1, &QPushButton::clicked, this, &MarksScreen::Command1_Click);
}

void MarksScreen::load() {
  // Each right answer adds 5, so three questions give 0, 5, 10 or 15. Only 15 earns the first
  // sentence; 10 reads the same as 0.
  const qint16 marks = tutor_.Marks;
  Label2->setText(QString::number(marks));
  Label1->setText(marks == 15 ? QStringLiteral("So now you have an idea of different types of Chart")
                              : QStringLiteral("You have not observed the chart properly"));
}

void MarksScreen::Command1_Click() { program().end(0); }

}  // namespace charttutor
