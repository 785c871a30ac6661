#pragma once
// The welcome screen, the program's start-up screen.
#include <QWidget>

#include "dialogs.h"

class QLabel;
class QPushButton;

namespace deskset::publisher {

class Form2;

class Form1 : public QWidget {
  Q_OBJECT
 public:
  Form1(Dialogs& dialogs, Form2& form2, QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* Label2;
  QPushButton* Command1;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Command1_Click();

  Dialogs& dialogs_;
  Form2& form2_;
};

}  // namespace deskset::publisher
