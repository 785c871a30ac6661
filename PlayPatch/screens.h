#pragma once
// The game's five screens, in the order a child meets them.
#include <QVector>

#include "forms/screen.h"

class QCheckBox;
class QComboBox;

namespace deskset::forms {
class Image;
class Label;
class ListBox;
class Shape;
class Line;
class TextBox;
class Timer;
class CommandButton;
}  // namespace deskset::forms

namespace tallytots {

using deskset::forms::Image;
using deskset::forms::Label;

// A maximized screen of the game, with the arrow that leads on at its place.
class GameScreen : public deskset::forms::Screen {
  Q_OBJECT
 public:
  GameScreen(deskset::forms::Program& program, const QString& name, const QString& caption);

 protected:
  // The arrow picture, which leads on by a click, Enter or Space; `role` is
  // what assistive tools call it.
  Image* addArrow(const QString& name, QPoint twips, const QString& role);
  // Hides this screen and shows the next.
  void moveOn(const QString& next);
};

class Form1 : public GameScreen {
  Q_OBJECT
 public:
  explicit Form1(deskset::forms::Program& program);
  void Image11_Click();

  Label* Label1;
  Label* Label2;
  Label* Label3;
  Image* Image11;
};

class Form2 : public GameScreen {
  Q_OBJECT
 public:
  explicit Form2(deskset::forms::Program& program);
  void Form_Activate();
  void Image2_Click();

  Label* Label1;
  deskset::forms::Line* Line1;
  QVector<Image*> Image1;
  deskset::forms::TextBox* Text1;
  deskset::forms::Shape* Shape1;
  Image* Image2;

 protected:
  void changeEvent(QEvent* event) override;
};

class Form3 : public GameScreen {
  Q_OBJECT
 public:
  explicit Form3(deskset::forms::Program& program);
  void Timer1_Timer();
  void Piece_Click(int index);  // Image2 to Image7
  void Decoy_Click();           // Image8 to Image10
  void Image11_Click();

  Label* Label1;
  Image* Image1;
  QVector<Image*> pieces;  // Image2 to Image10
  Image* Image11;
  deskset::forms::Timer* Timer1;

  double RevealDelay = 0;
  int TickCount = 0;

 protected:
  void load() override;
};

class Form4 : public GameScreen {
  Q_OBJECT
 public:
  explicit Form4(deskset::forms::Program& program);
  void List1_Click();
  void Image12_Click();

  Label* Label13;
  deskset::forms::ListBox* List1;
  Label* Label1;
  QVector<Image*> pictures;  // Image1 to Image11
  QVector<Label*> names;     // Label2 to Label12, by their number less 2
  Image* Image12;

  Label* nameLabel(int number) const { return names.value(number - 2); }
};

class Form5 : public GameScreen {
  Q_OBJECT
 public:
  explicit Form5(deskset::forms::Program& program);
  void Combo1_Click(int index);
  void Command1_Click();
  void Check_Click(int question, int box);
  void Image11_Click();

  Label* Label11;
  QComboBox* Combo1;
  QVector<Label*> rows;       // Label1 to Label10
  deskset::forms::CommandButton* Command1;
  QVector<Label*> questions;  // Label12 to Label15
  QVector<QCheckBox*> boxes;  // Check1 to Check12
  QVector<Label*> verdicts;   // Label16 to Label19
  Image* Image11;
};

}  // namespace tallytots
