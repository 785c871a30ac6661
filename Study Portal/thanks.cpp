/*
 * Builds the confirmation page as two fixed labels, a larger thank-you above a smaller line about
 * making contact, placed by coordinates on a fixed-size document.
 */
#include "thanks.h"

namespace studyportal {

Thanks::Thanks(deskset::Dialogs& dialogs) : Document(dialogs, QStringLiteral("Thanks"), 8340, 8010) {
  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Thankyou"), {3480, 3360, 2415, 735},
                    {QStringLiteral("MS Sans Serif"), 24, false});
  Label2 = addLabel(QStringLiteral("Label2"), QStringLiteral("We will contact you Soon."), {2400, 4680, 4935, 735},
                    {QStringLiteral("MS Sans Serif"), 18, false});
}

}  // namespace studyportal
