#pragma once
// The player state that lives for the whole run of the quiz.
#include <QString>
#include <QtGlobal>

namespace quiz {

// A fixed-length text: what is stored is padded with blanks or cut to
// exactly N characters.
template <qsizetype N>
class FixedText {
 public:
  FixedText() : text_(N, u' ') {}
  FixedText& operator=(const QString& text) {
    qsizetype keep = qMin(text.size(), N);
    // Never keep half of a character written as a surrogate pair.
    if (keep > 0 && keep < text.size() && text.at(keep - 1).isHighSurrogate()) --keep;
    text_ = text.left(keep).leftJustified(N, u' ');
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
