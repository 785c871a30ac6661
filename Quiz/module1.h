#pragma once
// The player state that lives for the whole run of the quiz.
#include <QString>
#include <QtGlobal>

namespace quiz {

// A fixed-length text of N characters (code points, as the player counts
// them): what is stored is padded with blanks or cut to exactly N, and a
// character written as two code units is never cut in half.
template <qsizetype N>
class FixedText {
 public:
  FixedText() : text_(N, u' ') {}
  FixedText& operator=(const QString& text) {
    qsizetype units = 0;
    qsizetype characters = 0;
    while (units < text.size() && characters < N) {
      const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate();
      units += pair ? 2 : 1;
      ++characters;
    }
    text_ = text.left(units) + QString(N - characters, u' ');
    return *this;
  }
  const QString& text() const { return text_; }

 private:
  QString text_;
};

struct Module1 {
  FixedText<20> PlayerName;
  qint16 LevelOneScore = 0;
  qint16 LevelTwoScore = 0;
};

}  // namespace quiz
