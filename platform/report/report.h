#pragma once
// A report definition (sections of labels, fields and sums placed in twips)
// and its layout on pages. Rendering works on any QPainter: the preview, a
// printer or a PDF file.
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "design.h"

class QPainter;

namespace deskset {
class RecordSet;
}

namespace deskset::report {

using Font = deskset::DesignFont;

struct Item {
  enum Kind { Label, Field, Sum };
  Kind kind = Label;
  QString name;    // Label1, Text1, Function1
  QString text;    // a label's caption
  QString column;  // the column a field shows or a sum adds up
  int left = 0, top = 0, width = 0, height = 285;  // twips, from the section's top left
  Font font{QStringLiteral("Arial"), 8.25};
  bool wrap = false;  // labels may break between words inside their box
};

struct Section {
  QString name;
  int height = 0;  // twips
  QVector<Item> items;
};

struct Definition {
  QString caption;
  QRect windowTwips;  // where the preview window opens
  int marginLeft = 1440, marginTop = 1440, marginRight = 1440, marginBottom = 1440;
  Section reportHeader, pageHeader, detail, pageFooter, reportFooter;
};

// The rows a report runs over, with their column names.
struct Data {
  QStringList columns;
  QVector<QVector<QVariant>> rows;
  // Every row of an open record set, in its order.
  static Data fromRecordSet(const RecordSet& rs);
  // The same, for a report that shows them: throws DataError (NoColumn)
  // naming the table and the first column a field or a sum of shown reads
  // that the set lacks, rather than show it empty.
  static Data fromRecordSet(const RecordSet& rs, const Definition& shown);
};

// One piece of text placed on a page, in twips from the paper's top left.
struct PlacedText {
  QString name;
  QString text;
  QRectF rect;
  Font font;
  bool wrap = false;
};

struct Page {
  QVector<PlacedText> texts;
};

// A value as a field shows it: numbers in the general number format, the rest as text.
QString fieldText(const QVariant& value);

// Lays the report out on pages of paperTwips. Every page has the page header
// and the page footer; the report header opens the first page and the report
// footer follows the last detail line. There is always at least one page.
QVector<Page> layOut(const Definition& def, const Data& data, const QSizeF& paperTwips);

// Paints one page; the painter's device starts at the paper's top left.
void paintPage(QPainter& painter, const Page& page, double devicePixelsPerTwip);

}  // namespace deskset::report
