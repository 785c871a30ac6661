#pragma once
#include <QString>
#include <optional>

namespace dwellfund {

// The monthly instalment per 1000 of loan for a repayment term, matched as the
// whole text of the term ("05" and " 5" match nothing); terms below 5 have none.
std::optional<QString> emiFactor(const QString& termText);

}  // namespace dwellfund
