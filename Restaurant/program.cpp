/*
 * Registers the six screen types and finds each screen again by name, returned as its own type.
 * The names are plain strings, so they must match the ones the screens are built with.
 */
#include "program.h"

#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "form5.h"
#include "form6.h"

namespace menu {

// commonDialogs is held by reference and must outlive the program object; Form6 builds its printer
// dialog from it.
MenuProgram::MenuProgram(deskset::Dialogs& dialogs, deskset::commondialog::Backend& commonDialogs, QString billFile)
    : Program(QStringLiteral("menu"), dialogs), commonDialogs_(commonDialogs), billFile_(std::move(billFile)) {
  registerScreensOf<Form1, Form2, Form3, Form4, Form5, Form6>(*this);
}

void MenuProgram::start() { show(QStringLiteral("Form1")); }

Form1* MenuProgram::form1() { return screenAs<Form1>(QStringLiteral("Form1")); }
Form2* MenuProgram::form2() { return screenAs<Form2>(QStringLiteral("Form2")); }
Form3* MenuProgram::form3() { return screenAs<Form3>(QStringLiteral("Form3")); }
Form4* MenuProgram::form4() { return screenAs<Form4>(QStringLiteral("Form4")); }
Form5* MenuProgram::form5() { return screenAs<Form5>(QStringLiteral("Form5")); }
Form6* MenuProgram::form6() { return screenAs<Form6>(QStringLiteral("Form6")); }

}  // namespace menu
