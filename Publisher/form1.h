#pragma once
// The welcome screen, the program's start-up screen.
#include "forms/screen.h"

class QLabel;
class QPushButton;

namespace publisher {

using namespace deskset;

class PublishingHouse;

class Form1 : public forms::Screen {
  Q_OBJECT
 public:
  explicit Form1(PublishingHouse& house);

  QLabel* Label1;
  QLabel* Label2;
  QPushButton* Command1;

 private:
  void Command1_Click();

  PublishingHouse& house_;
};

}  // namespace publisher
