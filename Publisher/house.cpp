/*
 * Builds the desk as one program object that registers its three screens by type and hands them
 * out by name.
 */
#include "house.h"

#include "form1.h"
#include "form2.h"
#include "form3.h"

namespace publisher {

using namespace deskset;

// Takes the location by value and moves it into database_, so the house keeps its own.
PublishingHouse::PublishingHouse(Dialogs& dialogs, DatabaseLocation database)
    : Program(QStringLiteral("publisher"), dialogs), database_(std::move(database)) {
  registerScreensOf<Form1, Form2, Form3>(*this);
}

void PublishingHouse::start() { show(QStringLiteral("Form1")); }

Form1* PublishingHouse::form1() { return screenAs<Form1>(QStringLiteral("Form1")); }
Form2* PublishingHouse::form2() { return screenAs<Form2>(QStringLiteral("Form2")); }
Form3* PublishingHouse::form3() { return screenAs<Form3>(QStringLiteral("Form3")); }

}  // namespace publisher
