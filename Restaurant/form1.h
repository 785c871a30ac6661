/*
 * Declares a screen whose two buttons lead on to Form2 or end the program.
 */
#pragma once
// Welcome screen, the program's start-up screen.
#include "forms/screen.h"

class QLabel;
class QPushButton;

namespace menu {

class MenuProgram;

class Form1 : public deskset::forms::Screen {
  Q_OBJECT
 public:
  explicit Form1(MenuProgram& program);

  QLabel* Label1;
  QLabel* Label2;
  QPushButton* Command2;
  QPushButton* Command3;

  void Command2_Click();
  void Command3_Click();

 private:
  // Held by reference, so the program object must outlive this screen.
  MenuProgram& program_;
};

}  // namespace menu
