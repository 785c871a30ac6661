#pragma once
// Runs of a document, compared attribute by attribute in failures.
#include <QColor>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <ostream>
#include <vector>

namespace deskset::richtext::testing {

struct Span {
  QString text;
  QString font;
  double points = 0;
  bool bold = false, italic = false, underline = false, strike = false;
  QColor color;  // invalid: automatic
  bool operator==(const Span&) const = default;
};

inline void PrintTo(const Span& r, std::ostream* os) {
  *os << '"' << r.text.toStdString() << "\" " << r.font.toStdString() << ' ' << r.points << (r.bold ? " b" : "")
      << (r.italic ? " i" : "") << (r.underline ? " u" : "") << (r.strike ? " s" : "") << ' '
      << (r.color.isValid() ? r.color.name().toStdString() : "auto");
}

inline Span runOf(const QTextCharFormat& f, const QTextDocument& doc, const QString& text) {
  Span r;
  r.text = text;
  const QStringList families = f.fontFamilies().toStringList();
  r.font = families.isEmpty() ? doc.defaultFont().family() : families.front();
  r.points = f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
  r.bold = f.fontWeight() > QFont::Medium;
  r.italic = f.fontItalic();
  r.underline = f.fontUnderline();
  r.strike = f.fontStrikeOut();
  if (f.foreground().style() != Qt::NoBrush) r.color = f.foreground().color();
  return r;
}

// Appends a span: a "\n" in its text becomes a paragraph break of its own,
// and text with the attributes of the span before it joins that span.
inline void append(std::vector<Span>& out, const Span& s) {
  const QStringList parts = s.text.split(QLatin1Char('\n'));
  for (int i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      Span br;
      br.text = QStringLiteral("\n");
      out.push_back(br);
    }
    if (parts[i].isEmpty()) continue;
    Span part = s;
    part.text = parts[i];
    if (!out.empty() && out.back().text != QLatin1String("\n")) {
      Span last = out.back();
      last.text = part.text;
      if (last == part) {
        out.back().text += part.text;
        continue;
      }
    }
    out.push_back(part);
  }
}

// The document's runs, merged and with paragraph breaks, as append makes them.
inline std::vector<Span> runs(const QTextDocument& doc) {
  std::vector<Span> out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (b != doc.begin()) append(out, runOf(QTextCharFormat(), doc, QStringLiteral("\n")));
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      append(out, runOf(f.charFormat(), doc, f.text()));
    }
  }
  return out;
}

}  // namespace deskset::richtext::testing
