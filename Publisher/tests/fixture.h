#pragma once
// The three screens of the desk over a temporary writer_det.mdb, driven
// through scripted dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "house.h"
#include "scripted_dialogs.h"
#include "temp_database.h"

namespace publisher::testing {

using deskset::testing::ScriptedDialogs;
using deskset::testing::ShownBox;
using deskset::testing::TempDatabase;

// The counts of one title: printed, price, sold, in stock, sale value.
struct Counts {
  double printed, price, sold, stock, value;
  bool operator==(const Counts&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << "{printed " << c.printed << ", price " << c.price << ", sold " << c.sold << ", stock "
            << c.stock << ", value " << c.value << "}";
}

// The program's three screens, built as main() builds them.
struct Desk {
  explicit Desk(const QString& path) : house(dialogs, DatabaseLocation::sqliteFile(path)) {}
  ScriptedDialogs dialogs{"publisher"};
  PublishingHouse house;
  Form2& form2 = *house.form2();
  Form3& form3 = *house.form3();
  Form1& form1 = *house.form1();
};

class DeskTest : public ::testing::Test {
 protected:

  void addTitle(const QString& code, const Counts& c, const QString& author = "Anand Deshmukh",
                const QString& book = "Rivers of the Deccan") {
    db.exec("insert into publisher values (?, ?, '14 Tilak Road, Pune', ?, '1998-07-15', ?, ?, ?, ?, ?)",
            {code, author, book, c.printed, c.price, c.sold, c.stock, c.value});
  }
  // Counts of every row with this code, in table order.
  std::vector<Counts> countsOf(const QString& code) const {
    std::vector<Counts> out;
    for (const auto& r : db.rows("select qty_printed, price, qty_sold, qty_in_stock, sale_value from publisher "
                                 "where code = ? order by rowid",
                                 {code}))
      out.push_back({r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble(), r[4].toDouble()});
    return out;
  }

  // Start on the welcome screen, as the program does.
  void start() {
    form1.show();
    form1.Command1->click();
  }
  static void makeActive(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  }

  QAbstractItemModel* grid() const { return form2.DBGrid1->model(); }
  // The codes the register's grid shows, top to bottom.
  QStringList gridCodes() const {
    QStringList out;
    for (int r = 0; r < grid()->rowCount(); ++r) out << grid()->index(r, 0).data().toString();
    return out;
  }
  QStringList allCodes() const {
    QStringList out;
    for (const auto& r : db.rows("select code from publisher order by rowid")) out << r[0].toString();
    return out;
  }
  // The boxes shown since the last clear, as "text|style|title" for message
  // boxes and "?prompt|title" for input boxes.
  QStringList boxes() const {
    QStringList out;
    for (const ShownBox& b : dialogs.shown()) {
      if (b.kind == ShownBox::Input)
        out << QStringLiteral("?%1|%2").arg(b.text, b.title);
      else
        out << QStringLiteral("%1|%2|%3").arg(b.text).arg(b.style).arg(b.title);
    }
    return out;
  }

  TempDatabase db{"writer_det.sql", "writer_det.mdb", false};
  Desk desk{db.path()};
  ScriptedDialogs& dialogs = desk.dialogs;
  Form1& form1 = desk.form1;
  Form2& form2 = desk.form2;
  Form3& form3 = desk.form3;
};

}  // namespace publisher::testing
