#pragma once
// Runs the billing program on real widgets, offscreen, with scripted boxes,
// a scripted printer dialog and a bill file in a temporary folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "form5.h"
#include "form6.h"
#include "forms/listbox.h"
#include "scripted_common_dialog.h"
#include "qt_print.h"
#include "widget_input.h"
#include "program.h"
#include "scripted_dialogs.h"


namespace menu::testing {

// The common dialogs from a script; the printer dialog's answer, the file an
// OK prints to and what it was shown with are kept here for the assertions.
class ScriptedPrinterDialog : public deskset::commondialog::testing::ScriptedBackend {
 public:
  bool answer = true;
  QString pdfFile;  // where an OK prints to
  int shown = 0;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;

  bool showPrinter(deskset::commondialog::CommonDialog& dialog, QPrinter& printer, QWidget* parent) override {
    ++shown;
    orientation = printer.pageLayout().orientation();
    if (answer) queuePrintToPdf(pdfFile);
    else queueCancel(deskset::commondialog::testing::Kind::Printer);
    return ScriptedBackend::showPrinter(dialog, printer, parent);
  }
};

inline QByteArray fileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(bytes);
}

// Little-endian 16-bit records, as the bill file holds them.
inline QByteArray records(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) {
    const auto u = static_cast<quint16>(static_cast<qint16>(v));
    out.append(static_cast<char>(u & 0xff));
    out.append(static_cast<char>(u >> 8));
  }
  return out;
}

inline QStringList lines(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

using deskset::testing::clickLine;

inline int rowOf(const QListWidget* list, const QString& text) {
  const auto found = list->findItems(text, Qt::MatchExactly);
  return found.isEmpty() ? -1 : list->row(found.first());
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { restart(); }

  // A new run of the program over the same bill file.
  void restart() {
    program.reset();
    dialogs = std::make_unique<deskset::testing::ScriptedDialogs>(QStringLiteral("menu"));
    program = std::make_unique<MenuProgram>(*dialogs, printer, billPath);
    program->start();
  }

  Form1* f1() { return program->form1(); }
  Form2* f2() { return program->form2(); }
  Form3* f3() { return program->form3(); }
  Form4* f4() { return program->form4(); }
  Form5* f5() { return program->form5(); }
  Form6* f6() { return program->form6(); }
  qint16 billAmount() { return program->module1().BillAmount; }

  // Welcome, Start, the meal, the foods picked with the mouse, Add.
  void orderFoods(QAbstractButton* meal, const QStringList& foods) {
    if (f1()->isVisible()) f1()->Command2->click();
    if (f3()->isVisible()) f3()->Command1->click();
    meal->click();
    for (const QString& food : foods) clickLine(f2()->List1, rowOf(f2()->List1, food));
    f2()->Command1->click();
  }

  // Clicks an order line and answers the quantity prompt (nullopt: Cancel).
  void price(const QString& food, std::optional<QString> quantity) {
    if (quantity) dialogs->queueInput(*quantity);
    clickLine(f3()->List1, rowOf(f3()->List1, food));
  }

  // From the order screen with this total, on to the bill screen.
  void billFor(const QString& total) {
    f3()->Text3->setText(total);
    f3()->Command2->click();
  }

  QByteArray billFile() { return fileBytes(billPath); }

  QTemporaryDir dir;
  QString billPath = dir.filePath("drive_c/bill.dat");
  ScriptedPrinterDialog printer;
  std::unique_ptr<deskset::testing::ScriptedDialogs> dialogs;
  std::unique_ptr<MenuProgram> program;
};

}  // namespace menu::testing
