#pragma once
// The billing program: its six screens, the program-wide bill amount and the
// bill file. Screens are hidden and shown, never unloaded, for the whole run.
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "dialogs.h"

namespace menu {

class Form1;
class Form2;
class Form3;
class Form4;
class Form5;
class Form6;
class PrinterDialog;

// The setting of the bill file; resolved to a path on this machine.
inline constexpr const char* kBillFileSetting = "c:\\bill.dat";

struct Module1 {
  // The order total handed to the bill screen, and the buffer every bill
  // record is written from and read into.
  qint16 BillAmount = 0;
};

class MenuProgram : public QObject {
  Q_OBJECT
 public:
  MenuProgram(deskset::Dialogs& dialogs, PrinterDialog& printerDialog, QString billFile);
  ~MenuProgram() override;

  // Shows the welcome screen.
  void start();

  deskset::Dialogs& dialogs() { return dialogs_; }
  PrinterDialog& printerDialog() { return printerDialog_; }
  const QString& billFile() const { return billFile_; }
  Module1& module1() { return module1_; }

  Form1* form1() const { return form1_.get(); }
  Form2* form2() const { return form2_.get(); }
  Form3* form3() const { return form3_.get(); }
  Form4* form4() const { return form4_.get(); }
  Form5* form5() const { return form5_.get(); }
  Form6* form6() const { return form6_.get(); }

 protected:
  // Closing any screen's window ends the program.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  deskset::Dialogs& dialogs_;
  PrinterDialog& printerDialog_;
  QString billFile_;
  Module1 module1_;
  std::unique_ptr<Form1> form1_;
  std::unique_ptr<Form2> form2_;
  std::unique_ptr<Form3> form3_;
  std::unique_ptr<Form4> form4_;
  std::unique_ptr<Form5> form5_;
  std::unique_ptr<Form6> form6_;
};

}  // namespace menu
