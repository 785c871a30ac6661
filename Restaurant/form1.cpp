/*
 * Shows the welcome text with two buttons: one hides this screen and brings up Form2, the other
 * ends the program. Form2 is reached through the shared MenuProgram, so this screen keeps no
 * pointer to it.
 */
#include "form1.h"

#include <QLabel>
#include <QPushButton>

#include "form2.h"
#include "program.h"
#include "forms/controls.h"
#include "screen.h"

namespace menu {

Form1::Form1(MenuProgram& program) : Screen(program, QStringLiteral("Form1")), program_(program) {
  setUpScreen(this, QStringLiteral("Saffron"), 7200, 4200);
  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Hotel Saffron Welcomes you"), {240, 480, 6720, 720});
  Label1->setFont(sansFont(20, true));
  Label1->setAlignment(Qt::AlignCenter);
  Label2 = addLabel(QStringLiteral("Label2"),
                    QStringLiteral("We welcome your suggestion,it is very important for us. Drop your "
                                   "suggestions in the coll. box."),
                    {720, 1560, 5760, 720});
  Label2->setAlignment(Qt::AlignCenter);
  Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("&Start"), {1680, 3000, 1560, 495});
  // The pair is centred on the 7200 wide screen: 1680 units lie left of Start, and 7200 - (3960 +
  // 1560) = 1680 lie right of End.
  Command3 = addButton(QStringLiteral("Command3"), QStringLiteral("&End"), {3960, 3000, 1560, 495});
  connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
}

void Form1::Command2_Click() {
  hide();
  program_.form2()->show();
}

void Form1::Command3_Click() { program_.end(0); }

}  // namespace menu
