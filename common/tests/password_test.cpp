/*
 * Checks password hashing by its results: only the exact text matches a hash, a hash can be kept
 * as a setting of one program, and many threads can hash at once.
 */
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "password.h"

using namespace deskset;

TEST(Password, OnlyTheExactTextMatchesItsHash) {
  const QString hash = hashPassword("Open Sesame");
  ASSERT_FALSE(hash.isEmpty());
  EXPECT_TRUE(hash.startsWith("$argon2id$"));
  EXPECT_FALSE(hash.contains("Open Sesame"));
  // Case, blanks at either end and missing characters all make a different password.
  const struct { QString typed; bool matches; } cases[] = {
      {"Open Sesame", true}, {"open sesame", false}, {"Open Sesame ", false},
      {" Open Sesame", false}, {"", false}, {"Open", false},
  };
  for (const auto& c : cases) EXPECT_EQ(passwordMatches(hash, c.typed), c.matches) << c.typed.toStdString();
  // No hash set: nothing matches, not even empty text.
  EXPECT_FALSE(passwordMatches("", ""));
  EXPECT_FALSE(passwordMatches("not a hash", "Open Sesame"));
  // Each hash has its own salt.
  EXPECT_NE(hashPassword("Open Sesame"), hash);
}

TEST(Password, StoredAsASettingOfTheProgram) {
  // Relies on a settings store that holds no hash under this name yet.
  EXPECT_TRUE(passwordHash("password_test").isEmpty());
  setPasswordHash("password_test", hashPassword("x"));
  EXPECT_TRUE(passwordMatches(passwordHash("password_test"), "x"));
  EXPECT_TRUE(passwordHash("another_program").isEmpty());
}

TEST(Password, MoreHashesAtOnceThanCoresAllFinish) {
  // The callers beyond the number of cores wait for a slot.
  const int n = static_cast<int>(std::thread::hardware_concurrency()) + 2;
  // Sized before the threads start, so each one writes its own element and the vector never moves
  // while they run.
  std::vector<QString> hashes(n);
  std::vector<std::thread> threads;
  for (int i = 0; i < n; ++i) threads.emplace_back([&, i] { hashes[i] = hashPassword(QString::number(i)); });
  for (auto& t : threads) t.join();
  for (int i = 0; i < n; ++i) EXPECT_TRUE(passwordMatches(hashes[i], QString::number(i))) << i;
  EXPECT_TRUE(passwordMatches(hashPassword(QString::fromUtf8("p\u00e4ss \u20ac")), QString::fromUtf8("p\u00e4ss \u20ac")));
}
