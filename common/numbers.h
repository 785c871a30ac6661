#pragma once
// Number texts as the screens read and write them.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace deskset {

// The leading numeric part of a text as a double; "." is the decimal point
// whatever the locale. Leading blanks are skipped; no leading number gives 0.
// A number too large for a double gives an infinity of its sign.
double leadingNumber(const QString& text);

// Strict conversion: the whole text must be a number, blanks around it allowed.
// Empty or non-numeric text gives no value; callers must handle that.
std::optional<double> strictNumber(const QString& text);

// Rounds half to even into a 16-bit integer; no value outside -32768..32767.
std::optional<qint16> toInt16(double value);

// Strict conversion straight to a 16-bit integer (text -> number -> rounded).
std::optional<qint16> strictInt16(const QString& text);

// The general number format: no thousands separators, whole values without a
// decimal point, at most 15 significant digits. Never "INF" or "NAN": a value
// that is not finite gives empty text, and callers refuse it before that.
QString numberText(double value);

}  // namespace deskset
