/*
 * Copies a record set into rows, lays them out as pages of placed text, and paints one page at a
 * time. Pager goes through the rows once, with y_ as the running position in twips; place() both
 * adds a band's text to the last page and moves y_ down by the band's height. Painting only scales
 * the finished rectangles, so page breaks follow from the definition, the data and the paper size,
 * not from the resolution of the device.
 */
#include "report.h"

#include <QPainter>

#include "datacontrol.h"
#include "design.h"
#include "numbers.h"

namespace deskset::report {


Data Data::fromRecordSet(const RecordSet& rs) {
  Data d;
  d.columns = rs.fieldNames();
  const int n = rs.fieldCount();
  const int count = rs.recordCount();
  d.rows.reserve(count);
  for (int r = 0; r < count; ++r) {
    QVector<QVariant> row(n);
    for (int c = 0; c < n; ++c) {
      QVariant v = rs.valueAt(r, c);
      // Some drivers hand numbers over as text; a field shows them as numbers.
      if (rs.isNumericField(c) && !v.isNull() && v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double x = v.toString().toDouble(&ok);
        if (ok) v = x;
      }
      row[c] = v;
    }
    d.rows.append(row);
  }
  return d;
}

Data Data::fromRecordSet(const RecordSet& rs, const Definition& shown) {
  // Columns are gathered once each, in section order, so the error names the first missing one in
  // that order.
  QStringList read;
  for (const Section* section :
       {&shown.reportHeader, &shown.pageHeader, &shown.detail, &shown.pageFooter, &shown.reportFooter})
    for (const Item& item : section->items)
      if (item.kind != Item::Label && !read.contains(item.column)) read << item.column;
  // The report finds its columns by their exact names.
  for (const QString& column : read)
    if (!rs.fieldNames().contains(column))
      throw DataError(QStringLiteral("The table %1 in %2 has no column %3.").arg(rs.tableName(), rs.databaseName(), column),
                      DataError::NoColumn);
  return fromRecordSet(rs);
}

QString fieldText(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return {};
  // Text is kept out of the conversion because QVariant would turn a string such as "007" into 7.
  // Other types without a numeric form, such as dates, leave ok false and end up as text below.
  if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (ok) return numberText(number);
  }
  return value.toString();
}

namespace {

class Pager {
 public:
  Pager(const Definition& def, const Data& data, const QSizeF& paper)
      : def_(def), data_(data), paper_(paper) {
    // Paper 15840 high with a bottom margin of 1440 and a page footer of 400 gives 14000, the line
    // that fits() compares against.
    footerTop_ = paper_.height() - def_.marginBottom - def_.pageFooter.height;
  }

  QVector<Page> run() {
    startPage(true);
    for (int r = 0; r < data_.rows.size(); ++r) {
      // Checked before placing, so a band moves whole to the next page and is not split across
      // two.
      if (!fits(def_.detail.height)) breakPage();
      place(def_.detail, &data_.rows[r]);
    }
    if (!fits(def_.reportFooter.height)) breakPage();
    place(def_.reportFooter, nullptr);
    endPage();
    return pages_;
  }

 private:
  // A page holding only its headers takes the next band even when it is too
  // tall, so an oversized band cannot make pages without end.
  bool fits(int height) const { return y_ + height <= footerTop_ || pageEmpty_; }

  void startPage(bool first) {
    pages_.append(Page{});
    y_ = def_.marginTop;
    if (first) place(def_.reportHeader, nullptr);
    place(def_.pageHeader, nullptr);
    // Set after the headers are placed, and cleared in place() only by a band that has a row, so
    // headers do not count as content.
    pageEmpty_ = true;
  }

  void endPage() {
    // The footer goes to its fixed place however far the rows reached. y_ is put back afterwards
    // because place() moves it.
    const double y = y_;
    y_ = footerTop_;
    place(def_.pageFooter, nullptr);
    y_ = y;
  }

  void breakPage() {
    endPage();
    startPage(false);
  }

  QString textOf(const Item& item, const QVector<QVariant>* row) const {
    switch (item.kind) {
      case Item::Label:
        return item.text;
      case Item::Field: {
        const int c = data_.columns.indexOf(item.column);
        // row is null outside the detail band, so a field there shows nothing. An unknown column
        // has index -1 and also gives empty text.
        return row && c >= 0 ? fieldText(row->value(c)) : QString();
      }
      case Item::Sum: {
        const int c = data_.columns.indexOf(item.column);
        // The sum covers all rows of the data, not just those on the current page, so one in a
        // page footer repeats the grand total. Values that do not convert to a number add 0.
        double sum = 0;
        if (c >= 0)
          for (const auto& r : data_.rows) sum += r.value(c).toDouble();
        return numberText(sum);
      }
    }
    return {};
  }

  void place(const Section& section, const QVector<QVariant>* row) {
    for (const Item& item : section.items) {
      PlacedText t;
      t.name = item.name;
      t.text = textOf(item, row);
      t.rect = QRectF(def_.marginLeft + item.left, y_ + item.top, item.width, item.height);
      t.font = item.font;
      t.wrap = item.wrap;
      pages_.last().texts.append(t);
    }
    y_ += section.height;
    if (row) pageEmpty_ = false;
  }

  // Held by reference, so both must outlive the Pager; layOut() creates and runs it in one
  // expression.
  const Definition& def_;
  const Data& data_;
  QSizeF paper_;
  double footerTop_ = 0;
  double y_ = 0;
  bool pageEmpty_ = true;
  QVector<Page> pages_;
};

}  // namespace

QVector<Page> layOut(const Definition& def, const Data& data, const QSizeF& paperTwips) {
  return Pager(def, data, paperTwips).run();
}

void paintPage(QPainter& painter, const Page& page, double devicePixelsPerTwip) {
  // Keeps the pen and font set here from leaking into the caller's painter.
  painter.save();
  painter.setPen(Qt::black);
  for (const PlacedText& t : page.texts) {
    if (t.text.isEmpty()) continue;
    // At 96 pixels an inch the factor is 96 / 1440, so a left edge of 1440 twips lands on pixel
    // 96.
    const QRectF r(t.rect.left() * devicePixelsPerTwip, t.rect.top() * devicePixelsPerTwip,
                   t.rect.width() * devicePixelsPerTwip, t.rect.height() * devicePixelsPerTwip);
    painter.setFont(t.font.toQFont());
    const int flags = Qt::AlignLeft | Qt::AlignTop | (t.wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    painter.drawText(r, flags, t.text);
  }
  painter.restore();
}

}  // namespace deskset::report
