/*
 * Looks a repayment term up in a fixed table by exact text comparison, so "10" gives "13", while
 * "10.0" or "16" matches no entry and gives nullopt.
 */
#include "emifactor.h"

#include <array>
#include <utility>

namespace dwellfund {

std::optional<QString> emiFactor(const QString& termText) {
  // 15 years carries the factor of 14, not a lower one.
  static const std::array<std::pair<const char*, const char*>, 11> table{{
      {"5", "18.25"}, {"6", "17.25"}, {"7", "16"}, {"8", "15.45"}, {"9", "14.25"}, {"10", "13"},
      {"11", "12.65"}, {"12", "11.55"}, {"13", "11.42"}, {"14", "11"}, {"15", "11"},
  }};
  for (const auto& [term, factor] : table)
    if (termText == QLatin1String(term)) return QString::fromLatin1(factor);
  return std::nullopt;
}

}  // namespace dwellfund
