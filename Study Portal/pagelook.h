#pragma once
// What the two HTML pages share of their look.
#include <QtGlobal>

namespace studyportal {

// Behind the pages' sheet: a light grey-blue, as &H00BBGGRR&.
constexpr quint32 kPageColour = 0x00F5F1EEu;

}  // namespace studyportal
