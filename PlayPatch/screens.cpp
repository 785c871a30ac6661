/*
 * Builds the five screens of the game and handles what the child does on them. Each constructor
 * places its controls in twips and connects their signals; the arrows lead from Form1 to Form5
 * through moveOn, and the last one ends the program. Positions, names and answers come from
 * constant tables, and the vectors of controls are mostly filled in table order, so that one index
 * serves both a control and its entry. The exception is the name labels of Form4, which are kept
 * by label number. Form3 also depends on load(), which starts the countdown to its puzzle.
 */
#include "screens.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QLineEdit>

#include "design.h"
#include "dialogs.h"
#include "forms/controls.h"
#include "forms/listbox.h"
#include "forms/look.h"
#include "forms/pictures.h"
#include "forms/program.h"
#include "forms/timer.h"
#include "numbers.h"
#include "tables.h"

namespace tallytots {

using deskset::forms::setForeColor;

namespace {

QFont designedFont(const char* family, double points, bool bold = false, bool italic = false) {
  return deskset::designFont(QString::fromLatin1(family), points, bold, italic);
}

// The name arrow gives :/tallytots/arrow.png, so a picture has to be in the resources under that
// prefix.
QPixmap picture(const QString& name) {
  return deskset::forms::compiledPicture(QStringLiteral(":/tallytots/%1.png").arg(name));
}

// A label that grows to its text from its designed top left.
void sizeToText(QLabel* label) {
  // adjustSize works from the current font and text, so both must be set before this helper is
  // called. With word wrap on, the text could break into several lines.
  label->setWordWrap(false);
  label->adjustSize();
}

}  // namespace

// The common background is set before the body of a derived constructor runs, so a screen can
// still replace it, as Form3 does.
GameScreen::GameScreen(deskset::forms::Program& program, const QString& name, const QString& caption)
    : Screen(program, name) {
  setCaption(caption);
  setBackColor(kWindowBackground);
  setPlacement(Placement::Maximized);
}

// At 15 twips to the pixel, 540 by 525 twips come to 36 by 35 pixels. The caller connects clicked
// itself, because the arrows differ: Form2 checks the count first and Form5 ends the game.
Image* GameScreen::addArrow(const QString& name, QPoint twips, const QString& role) {
  Image* arrow = addImage(name, QRect(twips, QSize(540, 525)), picture(QStringLiteral("arrow")));
  arrow->setPressable(role);
  return arrow;
}

// next has to be a name registered in main.cpp, such as Form2; the compiler cannot check the
// string.
void GameScreen::moveOn(const QString& next) {
  hide();
  program().show(next);
}

Form1::Form1(deskset::forms::Program& program)
    : GameScreen(program, QStringLiteral("Form1"), QString::fromLatin1(kPlayPatch)) {
  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Play Patch"), {2760, 840, 5385, 1140});
  Label1->setFont(designedFont("Bookman Old Style", 48, true));
  sizeToText(Label1);
  Label2 = addLabel(QStringLiteral("Label2"), QStringLiteral("Kids play and learn from  Play Patch"),
                    {120, 3000, 11295, 855});
  Label2->setFont(designedFont("Times New Roman", 27.75));
  setForeColor(Label2, 0x0000FFFF);
  deskset::forms::setBackColor(Label2, 0x000000FF);
  Label3 = addLabel(QStringLiteral("Label3"), QStringLiteral("Click Here to move forward"), {7440, 7440, 3480, 330});
  Label3->setFont(designedFont("Times New Roman", 14.25, true));
  setForeColor(Label3, 0x8000000D);
  sizeToText(Label3);
  Image11 = addArrow(QStringLiteral("Image11"), {11160, 7320}, tr("Next"));
  connect(Image11, &Image::clicked, this, &Form1::Image11_Click);
}

void Form1::Image11_Click() { moveOn(QStringLiteral("Form2")); }

Form2::Form2(deskset::forms::Program& program)
    : GameScreen(program, QStringLiteral("Form2"), QString::fromLatin1(kNumberNook)) {
  // The counting screen and its arrow show a pointer of their own.
  setCursor(QCursor(picture(QStringLiteral("pointer")), 3, 1));
  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Count the number of butterflies"),
                    {120, 240, 11055, 735});
  Label1->setFont(designedFont("Times New Roman", 36));
  setForeColor(Label1, 0x000000FF);
  Line1 = addLine(QStringLiteral("Line1"), {0, 1200}, {11880, 1200});
  Line1->setWidth(3);
  Line1->setColor(deskset::colorFromCode(0x8000000D));
  const QPixmap butterfly = picture(QStringLiteral("butterfly"));
  // The number of butterflies drawn is also the right answer, since Image2_Click compares with
  // Image1.size(). Adding a position to kButterflies changes both together.
  for (int i = 0; i < static_cast<int>(kButterflies.size()); ++i) {
    Image1 << addImage(QStringLiteral("Image1_%1").arg(i), QRect(kButterflies[i], QSize(1500, 1350)), butterfly);
    Image1.back()->setAccessibleName(tr("Butterfly"));
  }
  // Text1 reaches from 7560 to 8055 and this shape starts at 8040, so they overlap slightly. With
  // the same colour and no frame around the text, the two look like one figure.
  Shape1 = addShape(QStringLiteral("Shape1"), {9840, 8040, 495, 495}, 1);
  const QColor yellow = deskset::colorFromCode(0x0080FFFF);
  Shape1->setFillColor(yellow);
  Shape1->setBorderColor(yellow);
  Text1 = addTextBox(QStringLiteral("Text1"), {9480, 7560, 1215, 495});
  Text1->setFrame(false);
  Text1->setFont(designedFont("MS Sans Serif", 18, false, true));
  deskset::forms::setBackColor(Text1, 0x0080FFFF);
  Text1->setAccessibleName(Label1->text());
  Image2 = addArrow(QStringLiteral("Image2"), {11040, 7560}, tr("Check the count"));
  connect(Image2, &Image::clicked, this, &Form2::Image2_Click);
}

void Form2::changeEvent(QEvent* event) {
  GameScreen::changeEvent(event);
  // ActivationChange arrives when the window loses activation as well as when it gains it.
  // isActiveWindow() lets only the gain through, so the text box gets the focus when the child
  // comes back to this window.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void Form2::Form_Activate() { Text1->setFocus(Qt::ActiveWindowFocusReason); }

void Form2::Image2_Click() {
  // Too large for a number, empty or not a number: no verdict, and the
  // child stays here with the text as typed.
  const std::optional<double> count = deskset::strictNumber(Text1->text());
  if (!count) {
    dialogs().messageBox(QStringLiteral("Error Occurred"), deskset::StyleOkExclamation, QStringLiteral("Error"));
    return;
  }
  // Compared as doubles without rounding, so a fraction that parses as a number matches no count
  // and is a wrong answer.
  const bool right = *count == static_cast<double>(Image1.size());
  dialogs().messageBox(right ? QStringLiteral("Correct Answer!") : QStringLiteral("Wrong Answer!"),
                       deskset::StyleOkExclamation, QStringLiteral("Answer"));
  // Reached after a wrong count as well as a right one: there is no second try.
  moveOn(QStringLiteral("Form3"));
}

Form3::Form3(deskset::forms::Program& program)
    : GameScreen(program, QStringLiteral("Form3"), QString::fromLatin1(kPlayPatch)) {
  Screen::setBackColor(0x00FFFF00);
  Label1 = addLabel(QStringLiteral("Label1"), QString(), {240, 0, 9975, 1215});
  Label1->setFont(designedFont("Times New Roman", 18, true));
  setForeColor(Label1, 0x000000FF);
  // With an alpha channel, whatever a piece reaches beyond the drawing is clear.
  const QImage drawing = picture(QStringLiteral("ring")).toImage().convertToFormat(QImage::Format_ARGB32);
  Image1 = addImage(QStringLiteral("Image1"), kDrawing, QPixmap::fromImage(drawing), true);
  Image1->setAccessibleName(tr("Swimming ring on the water"));
  // pieces and kPieces share their index, which Piece_Click and Timer1_Timer rely on. Entry 0
  // becomes Image2, because Image1 is the whole drawing, and is announced as Piece 1.
  for (int i = 0; i < static_cast<int>(kPieces.size()); ++i) {
    const Piece& piece = kPieces[i];
    // A right piece is cut from the drawing where it lies once put together.
    const QPixmap look = piece.right ? QPixmap::fromImage(drawing.copy(pieceRegion(piece)))
                                     : QPixmap(QString::fromLatin1(piece.decoy));
    Image* image = addImage(QStringLiteral("Image%1").arg(i + 2), QRect(piece.reveal, piece.size), look, true);
    // Named alike, so that the name tells no decoy from a right piece.
    image->setPressable(tr("Piece %1").arg(i + 1));
    // Stays hidden until Timer1_Timer reveals it, so that the child first sees only the whole
    // picture.
    image->hide();
    pieces << image;
    // The index is captured by value, so each right piece keeps its own after the loop has moved
    // on. A decoy needs none, as it is never moved from its place by a click.
    if (piece.right)
      connect(image, &Image::clicked, this, [this, i] { Piece_Click(i); });
    else
      connect(image, &Image::clicked, this, &Form3::Decoy_Click);
  }
  Image11 = addArrow(QStringLiteral("Image11"), {11280, 7680}, tr("Next"));
  connect(Image11, &Image::clicked, this, &Form3::Image11_Click);
  Timer1 = addTimer(QStringLiteral("Timer1"), 1000, false);
  connect(Timer1, &deskset::forms::Timer::tick, this, &Form3::Timer1_Timer);
}

void Form3::load() {
  // The product comes to exactly 6 as a double, so the pieces appear on the sixth tick.
  RevealDelay = 60 * 0.1;
  Timer1->setEnabled(true);
  Label1->setText(QStringLiteral("Observe the picture carefully"));
}

void Form3::Timer1_Timer() {
  ++TickCount;
  // Compares an int with a double for exact equality. RevealDelay must therefore be a whole
  // number: the count would step past 6.5, going from 6 to 7, and the pieces would stay hidden.
  if (TickCount != RevealDelay) return;
  Image1->hide();
  Label1->setText(QStringLiteral(
      "Now identify the parts of the picture and click on it. Click on Arrow button when you finish."));
  for (int i = 0; i < static_cast<int>(kPieces.size()); ++i) {
    pieces[i]->show();
    pieces[i]->setGeometry(deskset::twipsToPixels(QRect(kPieces[i].reveal, kPieces[i].size)));
  }
  // The reveal happens once, and stopping the timer also stops the counting.
  Timer1->setEnabled(false);
}

// Moves a right piece from where it was revealed to its target, at unchanged size; a second click
// sets the same geometry again. The placed pieces are not counted, since the child decides with
// the arrow when to go on.
void Form3::Piece_Click(int index) {
  pieces[index]->setGeometry(deskset::twipsToPixels(QRect(kPieces[index].target, kPieces[index].size)));
  Label1->setText(QStringLiteral("Correct"));
}

void Form3::Decoy_Click() {
  QApplication::beep();
  Label1->setText(QStringLiteral("Wrong! Try agian"));
}

void Form3::Image11_Click() { moveOn(QStringLiteral("Form4")); }

Form4::Form4(deskset::forms::Program& program)
    : GameScreen(program, QStringLiteral("Form4"), QString::fromLatin1(kPlayPatch)) {
  Label13 = addLabel(QStringLiteral("Label13"),
                     QStringLiteral("Observe the pictures and find out the names of fruits and vegetables from "
                                    "the list and click on them. "),
                     {240, 240, 8535, 1095});
  Label13->setFont(designedFont("MS Sans Serif", 18));
  setForeColor(Label13, 0x00000080);
  List1 = addList(QStringLiteral("List1"), {8880, 240, 2295, 2220}, Label13);
  List1->setFont(designedFont("MS Sans Serif", 13.5));
  deskset::forms::setBackColor(List1, 0x00C0FFFF);
  // List1_Click uses the row number as an index into kNames, so the list must keep this order.
  // Sorting it would pair names with the wrong labels.
  for (const Name& n : kNames) List1->addItem(QString::fromLatin1(n.text));
  connect(List1, &deskset::forms::ListBox::Click, this, &Form4::List1_Click);
  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Pictures of Fruits and Vegetables"),
                    {1080, 2160, 8055, 615});
  Label1->setFont(designedFont("Times New Roman", 26.25));
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setForeColor(Label1, 0x8000000D);
  // Sized before the loop because entries are written by label number, not appended: Label2 goes
  // to index 0 and Label12 to index 10, in whatever order kProduce lists them. A number outside 2
  // to 12 would miss the vector.
  names.resize(11);
  for (int i = 0; i < static_cast<int>(kProduce.size()); ++i) {
    const Produce& p = kProduce[i];
    pictures << addImage(QStringLiteral("Image%1").arg(i + 1), p.at, picture(QString::fromLatin1(p.picture)));
    pictures.back()->setAccessibleName(QString::fromLatin1(p.shows));
    Label* label = addLabel(QStringLiteral("Label%1").arg(p.label), QString(), p.labelAt);
    label->setFont(designedFont("MS Sans Serif", 13.5));
    setForeColor(label, 0x000000FF);
    // Labels 6 to 9 are transparent; the rest show the screen's white.
    if (p.label < 6 || p.label > 9) deskset::forms::setBackColor(label, kWindowBackground);
    names[p.label - 2] = label;
  }
  // Some name labels reach over a picture's edge. The pictures are clear
  // around their drawing, so drawn over the labels neither hides the other.
  for (Image* p : std::as_const(pictures)) p->raise();
  Image12 = addArrow(QStringLiteral("Image12"), {11160, 7320}, tr("Next"));
  connect(Image12, &Image::clicked, this, &Form4::Image12_Click);
}

void Form4::List1_Click() {
  const int index = List1->listIndex();
  // Keeps an index without an entry, such as -1, from reading outside kNames.
  if (index < 0 || index >= static_cast<int>(kNames.size())) return;
  // Label 0 marks a name that belongs to no picture. Any other number must be one that kProduce
  // fills: for 7, nameLabel reads names[5], and a place left unfilled would give a null pointer.
  if (kNames[index].label != 0) {
    nameLabel(kNames[index].label)->setText(List1->item(index)->text());
    return;
  }
  // The box offers Cancel too, but its result is not used: either button returns to an unchanged
  // screen.
  dialogs().messageBox(QStringLiteral("Wrong Choice!"), deskset::StyleOkCancelExclamation,
                       QStringLiteral("Wrong Choice"));
}

void Form4::Image12_Click() { moveOn(QStringLiteral("Form5")); }

Form5::Form5(deskset::forms::Program& program)
    : GameScreen(program, QStringLiteral("Form5"), QString::fromLatin1(kNumberNook)) {
  Label11 = addLabel(QStringLiteral("Label11"),
                     QStringLiteral("Learn table by selecting each from the list, click on done button when you "
                                    "finish."),
                     {0, 240, 10095, 375});
  Label11->setFont(designedFont("MS Sans Serif", 13.5));
  setForeColor(Label11, 0x000000FF);
  Combo1 = addCombo(QStringLiteral("Combo1"), {10440, 240, 1335, 360}, true, Label11);
  Combo1->setFont(designedFont("MS Sans Serif", 9.75));
  for (const char* t : kTables) Combo1->addItem(QString::fromLatin1(t));
  // Adding the first item to an empty combo box selects it, so the selection is cleared here. That
  // also empties the edit field, which is why the prompt is set afterwards.
  Combo1->setCurrentIndex(-1);
  Combo1->setEditText(QStringLiteral("Learn Table"));
  Combo1->lineEdit()->setCursorPosition(0);
  // Typed text chooses nothing: only a pick from the list does.
  Combo1->setCompleter(nullptr);
  // QComboBox listens to this signal itself: when editing ends it looks for an item matching the
  // text, selects it and emits activated, which would fill in a table.
  QObject::disconnect(Combo1->lineEdit(), &QLineEdit::editingFinished, Combo1, nullptr);
  connect(Combo1, &QComboBox::activated, this, &Form5::Combo1_Click);
  for (int i = 0; i < static_cast<int>(kRowTops.size()); ++i) {
    Label* row = addLabel(QStringLiteral("Label%1").arg(i + 1), QString(), {120, kRowTops[i], 1695, 495});
    row->setFont(designedFont("MS Sans Serif", 13.5, true));
    rows << row;
  }
  Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Done"), {10560, 7560, 1215, 495});
  connect(Command1, &QPushButton::clicked, this, &Form5::Command1_Click);
  // Each question owns three consecutive boxes, so box b of question q is boxes[q * 3 + b]. Box 1
  // of question 2 is at index 7 and named Check8. Check_Click relies on this order.
  for (int q = 0; q < static_cast<int>(kQuestions.size()); ++q) {
    const Question& question = kQuestions[q];
    Label* label = addLabel(QStringLiteral("Label%1").arg(question.label), QString::fromLatin1(question.text),
                            {2760, question.top, 1215, 495});
    label->setFont(designedFont("MS Sans Serif", 18));
    label->hide();
    questions << label;
    for (int b = 0; b < 3; ++b) {
      QCheckBox* box = addCheck(QStringLiteral("Check%1").arg(q * 3 + b + 1), QString::fromLatin1(question.answers[b]),
                                {kAnswerLefts[b], question.top, question.widths[b], 495});
      box->setFont(designedFont("MS Sans Serif", 18));
      box->hide();
      connect(box, &QCheckBox::clicked, this, [this, q, b] { Check_Click(q, b); });
      boxes << box;
    }
  }
  // One top for each question, so kQuestions may have at most four entries. The verdict labels
  // start empty rather than hidden, so Command1_Click does not have to show them.
  const int verdictTops[] = {1440, 2040, 2640, 3240};
  for (int q = 0; q < static_cast<int>(kQuestions.size()); ++q) {
    Label* verdict =
        addLabel(QStringLiteral("Label%1").arg(kQuestions[q].verdict), QString(), {7320, verdictTops[q], 1215, 495});
    verdict->setFont(designedFont("MS Sans Serif", 13.5));
    setForeColor(verdict, 0x000000FF);
    verdicts << verdict;
  }
  Image11 = addArrow(QStringLiteral("Image11"), {11280, 7200}, tr("End the game"));
  Image11->hide();
  connect(Image11, &Image::clicked, this, &Form5::Image11_Click);
}

void Form5::Combo1_Click(int index) {
  if (index < 0 || index >= static_cast<int>(kTables.size())) return;
  // The first entry is the table of 2, so index 5 gives n = 7 and the fourth row reads 7 x 4=28.
  // kTables must run upward from 2 without gaps to match.
  const int n = index + 2;
  for (int i = 1; i <= rows.size(); ++i)
    rows[i - 1]->setText(QStringLiteral("%1 x %2=%3").arg(n).arg(i).arg(n * i));
}

// Switches from learning to questions, with no way back. The rows and the combo box that fills
// them disappear, so the answers cannot be read off, and the button gives way to the arrow.
void Form5::Command1_Click() {
  Label11->setText(QStringLiteral("Now answer this question"));
  for (Label* row : std::as_const(rows)) row->hide();
  Combo1->hide();
  for (Label* q : std::as_const(questions)) q->show();
  for (QCheckBox* box : std::as_const(boxes)) box->show();
  Command1->hide();
  Image11->show();
}

void Form5::Check_Click(int question, int box) {
  QCheckBox* ticked = boxes[question * 3 + box];
  // clicked arrives after the state has changed, and for removing a tick as well as setting one.
  // Only a box that is now ticked counts as an answer.
  if (!ticked->isChecked()) return;
  verdicts[question]->setText(box == kQuestions[question].right ? QStringLiteral("Correct")
                                                                 : QStringLiteral("Incorrect"));
  // The first answer is final: all three boxes of the question are disabled, the ticked one
  // included, so its verdict cannot change. The other questions stay open.
  for (int b = 0; b < 3; ++b) boxes[question * 3 + b]->setEnabled(false);
}

// No screen follows this one, so its arrow ends the program instead of calling moveOn.
void Form5::Image11_Click() { program().end(0); }

}  // namespace tallytots
