#pragma once
// How the grid draws its cells: an ordinary cell (text on the grid's own
// background) is drawn straight as one line of text, elided and placed as
// the style would, in place of the style's general item drawing, which lays
// each text out three times. A text seen again (another row of the same
// value, or the next paint of the same screen) is drawn from its laid-out
// glyphs, kept for each font and width. Selected and current cells, and any
// with a check box, icon or background of their own, go to the style as
// before.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <array>
#include <vector>

namespace deskset {

class CellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  // The width of a text by its characters' own advances, and how far kerning
  // may move it from that.
  struct Estimate {
    qreal width;
    qreal slack;
  };
  // What a font's cells share: its metrics and its characters' advances,
  // read once.
  struct FontFacts {
    QFont font;
    QFontMetricsF metrics;
    qreal ascent, descent;
    std::array<qreal, 0x0590> advances;  // below 0 until read
    qreal advance(QChar c);
    Estimate estimate(const QString& text);
    // The option's text as a cell of that width shows it, sure not to fit.
    QString elided(const QStyleOptionViewItem& o, int width);
  };
  // One text as a cell of a width shows it: elided or whole, and its glyphs
  // once it has been drawn twice.
  struct Key {
    QString text;
    int width;
    int font;
    int elide;
    bool operator==(const Key& o) const {
      return width == o.width && font == o.font && elide == o.elide && text == o.text;
    }
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.text, k.width, k.font, k.elide); }
  };
  struct Shown {
    QString text;
    bool seen = false;
    bool prepared = false;
    QStaticText glyphs;
  };

  FontFacts& factsOf(const QFont& font, int* index) const;

  mutable std::vector<FontFacts> fonts_;
  mutable QHash<Key, Shown> shown_;
};

}  // namespace deskset
