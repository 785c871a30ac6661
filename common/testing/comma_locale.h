#pragma once
// Runs a test under a comma-decimal C library locale (LC_NUMERIC de_DE), as a
// German desktop session would leave it after QCoreApplication starts.
#include <QString>

namespace deskset::testing {

class CommaDecimalLocale {
 public:
  // Builds de_DE.UTF-8 once per process with localedef into a private folder
  // and switches LC_NUMERIC to it; the old locale comes back on destruction.
  CommaDecimalLocale();
  ~CommaDecimalLocale();
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  // False where the locale could not be made; why() then says what failed.
  bool active() const { return active_; }
  QString why() const { return why_; }

 private:
  bool active_ = false;
  QString why_;
  QByteArray previous_;
};

}  // namespace deskset::testing

// Skips the calling test, with the reason, where the locale cannot be made.
#define DESKSET_UNDER_COMMA_LOCALE(guard)                                   \
  ::deskset::testing::CommaDecimalLocale guard;                             \
  if (!guard.active()) GTEST_SKIP() << guard.why().toStdString()
