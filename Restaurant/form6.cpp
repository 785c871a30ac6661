/*
 * Lays out a bill sheet as four labels above three buttons, fills in the customer's name and the
 * bill line on each display, and prints the labels without the buttons. display() runs Form_Load
 * before show(), so the name prompt comes while the sheet is still hidden. The bill line copies
 * the text of form4's Text1, and paintSheet later draws whatever the labels hold, so paper and
 * screen agree. Printing goes through CommonDialog1: its dialog sets up the printer first, then
 * printPages runs paintSheet on it.
 */
#include "form6.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

#include "commondialog/commondialog.h"
#include "commondialog/printpages.h"
#include "form4.h"
#include "forms/controls.h"
#include "program.h"
#include "screen.h"

namespace menu {

Form6::Form6(MenuProgram& program)
    : Screen(program, QStringLiteral("Form6")),
      CommonDialog1(std::make_unique<deskset::commondialog::CommonDialog>(program.commonDialogs(), this)),
      program_(program) {
  setUpScreen(this, QStringLiteral("Bill Print"), 7200, 4200);
  // The sheet and its labels take the window background colour.
  QPalette sheet = palette();
  // paintSheet fills the page with this same Window colour, so the paper gets the background that
  // the screen shows.
  sheet.setColor(QPalette::Window, sheet.color(QPalette::Base));
  setPalette(sheet);
  setAutoFillBackground(true);
  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Hotel Saffron"), {240, 240, 6720, 720});
  Label1->setFont(sansFont(24, true));
  Label1->setAlignment(Qt::AlignCenter);
  Label2 = addLabel(QStringLiteral("Label2"), QStringLiteral("Mr/Mrs"), {960, 1320, 960, 375});
  Label2->setFont(sansFont(12));
  Label3 = addLabel(QStringLiteral("Label3"), {}, {1920, 1320, 4320, 375});
  Label3->setFont(sansFont(12));
  Label4 = addLabel(QStringLiteral("Label4"), {}, {960, 1980, 5760, 600});
  Label4->setFont(sansFont(18, true));
  Command1 = withTip(addButton(QStringLiteral("Command1"), QStringLiteral("&Print"), {1200, 3360, 1440, 495}), QStringLiteral("Print Bill"));
  Command2 = withTip(addButton(QStringLiteral("Command2"), QStringLiteral("&Return"), {2880, 3360, 1440, 495}), QStringLiteral("Back"));
  Command3 = withTip(addButton(QStringLiteral("Command3"), QStringLiteral("&End"), {4560, 3360, 1440, 495}), QStringLiteral("End"));

  connect(Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form6::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form6::Command3_Click);
}

// Defined here because the header only forward declares CommonDialog, and the unique_ptr needs the
// complete type to delete it.
Form6::~Form6() = default;

void Form6::display() {
  Form_Load();  // before the sheet becomes visible
  show();
}

void Form6::Form_Load() {
  Label3->setText(program_.dialogs().inputBox(QStringLiteral("Please enter your Name"), QStringLiteral("Name")));
  // Copied as text and never parsed: a box reading "12 abc" gives "Your Bill is Rs 12 abc".
  Label4->setText(QStringLiteral("Your Bill is Rs ") + program_.form4()->Text1->text());
}

void Form6::paintSheet(QPainter& painter, const QRect& page) {
  // The sheet ends where the buttons begin, which keeps them off the paper. The smaller ratio wins
  // so that nothing is cut off: a 480 by 224 sheet on a 960 by 1120 page scales by min(2, 5) = 2.
  const QRect sheet(0, 0, width(), Command1->y());
  const double scale = qMin(page.width() / double(sheet.width()), page.height() / double(sheet.height()));
  painter.save();
  painter.translate(page.topLeft());
  painter.scale(scale, scale);
  painter.fillRect(sheet, palette().color(QPalette::Window));
  // Drawn as text rather than as a picture of the widgets, so the printed
  // sheet stays sharp and its text can be searched.
  for (QLabel* label : {Label1, Label2, Label3, Label4}) {
    QFont font = label->font();
    font.setPixelSize(QFontInfo(label->font()).pixelSize());  // follows the scale, not the printer's dpi
    painter.setFont(font);
    painter.setPen(label->palette().color(QPalette::WindowText));
    painter.drawText(QRectF(label->geometry()), int(label->alignment()) | Qt::TextWordWrap, label->text());
  }
  painter.restore();
}

void Form6::Command1_Click() {
  // Set on every click and before the dialog opens, so each print starts from landscape.
  CommonDialog1->Orientation = 2;
  if (!CommonDialog1->ShowPrinter()) return;
  QPrinter& printer = CommonDialog1->printer();
  QString reason;
  const bool printed = deskset::commondialog::printPages(
      printer,
      [this](QPagedPaintDevice& pages) {
        QPainter painter;
        if (!painter.begin(&pages)) return false;
        paintSheet(painter, painter.viewport());
        // The result of end() counts too, as output may fail only when the painter finishes.
        return painter.end();
      },
      &reason);
  if (!printed) {
    const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    program_.dialogs().messageBox(QStringLiteral("The bill could not be printed on %1. %2").arg(where, reason),
                                  deskset::StyleOkExclamation, QStringLiteral("Error"));
  }
}

void Form6::Command2_Click() {
  hide();
  // Plain show() rather than showBill(), which would compute the bill afresh and lose what was
  // typed in the box.
  program_.form4()->show();
}

void Form6::Command3_Click() { program_.end(0); }

}  // namespace menu
