#include "numbers.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace deskset {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Length of the longest prefix of s (from i) that reads as a decimal number.
qsizetype numberPrefix(const QString& s, qsizetype i) {
  const qsizetype start = i;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
  qsizetype digits = 0;
  while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') { ++i; ++digits; }
  if (i < s.size() && s[i] == u'.') {
    ++i;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') { ++i; ++digits; }
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    qsizetype j = i + 1;
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ++j;
    qsizetype expDigits = 0;
    while (j < s.size() && s[j] >= u'0' && s[j] <= u'9') { ++j; ++expDigits; }
    if (expDigits > 0) i = j;
  }
  return i - start;
}

// strtod against the C locale, whatever LC_NUMERIC the session set: the
// decimal point is always ".".
double parseC(const QString& s) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  const std::string bytes = s.toStdString();
  return strtod_l(bytes.c_str(), nullptr, cLocale);
}

}  // namespace

double leadingNumber(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  const qsizetype n = numberPrefix(text, i);
  if (n == 0) return 0.0;
  // Too large for a double reads as an infinity, which every range check
  // refuses, rather than as 0.
  return parseC(text.mid(i, n));
}

std::optional<double> strictNumber(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  if (numberPrefix(t, 0) != t.size()) return std::nullopt;
  const double v = parseC(t);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<qint16> toInt16(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double r = std::nearbyint(value);  // default rounding mode: half to even
  if (r < -32768.0 || r > 32767.0) return std::nullopt;
  return static_cast<qint16>(r);
}

std::optional<qint16> strictInt16(const QString& text) {
  const auto v = strictNumber(text);
  if (!v) return std::nullopt;
  return toInt16(*v);
}

QString numberText(double value) {
  if (!std::isfinite(value)) return {};  // callers refuse these before showing anything
  if (value == 0.0) return QStringLiteral("0");  // also turns -0 into 0
  // to_chars never reads the locale; general with 15 digits is printf's %.15g.
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15).ptr;
  QString s = QString::fromLatin1(buf, end - buf).toUpper();
  // Exponent form as the general format writes it: 1E+20, 1E-07.
  const qsizetype e = s.indexOf(u'E');
  if (e >= 0) {
    QString mant = s.left(e);
    QString exp = s.mid(e + 1);
    const QChar sign = exp[0];
    exp = exp.mid(1);
    while (exp.size() > 2 && exp.startsWith(u'0')) exp.remove(0, 1);
    if (exp.size() < 2) exp.prepend(u'0');
    s = mant + u'E' + sign + exp;
  }
  return s;
}

}  // namespace deskset
