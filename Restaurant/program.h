#pragma once
// The billing program: its six screens, the program-wide bill amount and the
// bill file. Screens are hidden and shown, never unloaded, for the whole run;
// closing any screen's window ends the program.
#include <QString>
#include <QtGlobal>
#include <memory>

#include "dialogs.h"
#include "forms/program.h"

namespace deskset::commondialog {
class Backend;
}

namespace menu {

class Form1;
class Form2;
class Form3;
class Form4;
class Form5;
class Form6;

// The setting of the bill file; resolved to a path on this machine.
inline constexpr const char* kBillFileSetting = "c:\\bill.dat";

struct Module1 {
  // The order total handed to the bill screen, and the buffer every bill
  // record is written from and read into.
  qint16 BillAmount = 0;
};

class MenuProgram : public deskset::forms::Program {
  Q_OBJECT
 public:
  MenuProgram(deskset::Dialogs& dialogs, deskset::commondialog::Backend& commonDialogs, QString billFile);

  // Shows the welcome screen.
  void start();

  // What shows the common dialogs: the desktop ones, or a test's script.
  deskset::commondialog::Backend& commonDialogs() { return commonDialogs_; }
  const QString& billFile() const { return billFile_; }
  Module1& module1() { return module1_; }

  Form1* form1();
  Form2* form2();
  Form3* form3();
  Form4* form4();
  Form5* form5();
  Form6* form6();

 private:
  deskset::commondialog::Backend& commonDialogs_;
  QString billFile_;
  Module1 module1_;
};

}  // namespace menu
