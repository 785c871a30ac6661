#include "program.h"

#include <QEvent>

#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "form5.h"
#include "form6.h"

namespace menu {

MenuProgram::MenuProgram(deskset::Dialogs& dialogs, PrinterDialog& printerDialog, QString billFile)
    : dialogs_(dialogs), printerDialog_(printerDialog), billFile_(std::move(billFile)) {
  form1_ = std::make_unique<Form1>(*this);
  form2_ = std::make_unique<Form2>(*this);
  form3_ = std::make_unique<Form3>(*this);
  form4_ = std::make_unique<Form4>(*this);
  form5_ = std::make_unique<Form5>(*this);
  form6_ = std::make_unique<Form6>(*this);
  for (QWidget* w : {static_cast<QWidget*>(form1()), static_cast<QWidget*>(form2()), static_cast<QWidget*>(form3()),
                     static_cast<QWidget*>(form4()), static_cast<QWidget*>(form5()), static_cast<QWidget*>(form6())})
    w->installEventFilter(this);
}

MenuProgram::~MenuProgram() = default;

void MenuProgram::start() { form1_->show(); }

bool MenuProgram::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close) {
    dialogs_.endProgram(0);
    return false;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace menu
