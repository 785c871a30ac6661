#pragma once
// The questions of both levels, one row per question screen.
#include <span>

namespace quiz {

struct LevelOneRow {
  int number;
  const char* screen;
  const char* question;
  const char* options[3];
  int right;  // 1 to 3: which option is right
  const char* next;
  // Where the ten designs differ beyond their texts.
  double questionPoints;
  bool questionOnBand;
  bool tickButtonFirst;  // first in the tab order, so it has the focus
};

struct LevelTwoRow {
  int number;
  const char* screen;
  const char* question;
  const char* answer;
  const char* next;
};

std::span<const LevelOneRow> levelOneQuestions();
std::span<const LevelTwoRow> levelTwoQuestions();

}  // namespace quiz
