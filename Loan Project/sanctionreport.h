#pragma once
// The sanction report: every stored case with its loan figures, and the total
// of the loans sanctioned.
#include "report.h"

namespace dwellfund {

deskset::report::Definition sanctionReport();

}  // namespace dwellfund
