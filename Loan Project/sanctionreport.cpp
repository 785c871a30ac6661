/*
 * Describes the sanction report as data: sections with a name, a height and their items, placed by
 * fixed coordinates. The label and field helpers fill in what their items share, and the column
 * names must match those of table loan, whose rows LoanDesk::showReport supplies.
 */
#include "sanctionreport.h"

namespace dwellfund {

using deskset::report::Definition;
using deskset::report::Font;
using deskset::report::Item;

namespace {

const Font kTitle{QStringLiteral("Arial"), 18, true};
const Font kHeading{QStringLiteral("Arial"), 9, true};
const Font kText{QStringLiteral("Arial"), 8.25, false};

Item label(const char* name, const char* caption, int left, int top, int width, int height, const Font& font) {
  Item i;
  i.kind = Item::Label;
  i.name = QString::fromLatin1(name);
  i.text = QString::fromLatin1(caption);
  i.left = left;
  i.top = top;
  i.width = width;
  i.height = height;
  i.font = font;
  i.wrap = true;
  return i;
}

// Every field has the same top and height, so one case prints as one line. It ends at 144 + 285 =
// 429 of the section's 705, which leaves the rest as a gap before the next case.
Item field(const char* name, const char* column, int left, int width) {
  Item i;
  i.kind = Item::Field;
  i.name = QString::fromLatin1(name);
  i.column = QString::fromLatin1(column);
  i.left = left;
  i.top = 144;
  i.width = width;
  i.height = 285;
  i.font = kText;
  return i;
}

}  // namespace

Definition sanctionReport() {
  Definition d;
  d.caption = QStringLiteral("Housing Loan");
  // Left, top, width and height. A twip is 1/1440 inch, so the width is 11880 / 1440 = 8.25
  // inches.
  d.windowTwips = QRect(60, 420, 11880, 8520);

  d.reportHeader = {QStringLiteral("Section4"), 435, {label("Label8", "Sanction Report", 1872, 0, 3024, 435, kTitle)}};
  // The narrow headings take two lines, as their column widths allow.
  d.pageHeader = {QStringLiteral("Section2"),
                  570,
                  {label("Label1", "Loan No", 144, 48, 1005, 500, kHeading),
                   label("Label2", "Name", 1296, 48, 1014, 500, kHeading),
                   label("Label3", "Loan Required", 2448, 48, 864, 500, kHeading),
                   label("Label4", "Property Cost", 3456, 48, 864, 500, kHeading),
                   label("Label5", "Loan Sanctioned", 4464, 48, 1005, 500, kHeading),
                   label("Label6", "Monthly EMI", 5616, 48, 720, 500, kHeading),
                   label("Label7", "EMI Factor", 6480, 48, 720, 500, kHeading)}};
  // Each field must end before the next begins: Name runs to 1008 + 1290 = 2298 and Loan_req
  // starts at 2448.
  d.detail = {QStringLiteral("Section1"),
              705,
              {field("Text1", "Loan_no", 144, 720), field("Text2", "Name", 1008, 1290),
               field("Text3", "Loan_req", 2448, 1020), field("Text4", "Property_Cost", 3600, 870),
               field("Text5", "Loan_sanc", 4608, 720), field("Text6", "Monthly_EMI", 5472, 864),
               field("Text7", "EMI_factor", 6480, 864)}};
  d.pageFooter = {QStringLiteral("Section3"), 360, {}};

  Item total;
  total.kind = Item::Sum;
  total.name = QStringLiteral("Function1");
  total.column = QStringLiteral("Loan_sanc");
  // The total starts at the same left edge as the Loan_sanc column it sums, and is wider, 1008
  // against 720, as a sum can need more digits.
  total.left = 4608;
  total.top = 60;
  total.width = 1008;
  total.height = 285;
  total.font = kText;
  d.reportFooter = {QStringLiteral("Section5"),
                    360,
                    {label("Label9", "Total Sanctioned Loan", 2448, 60, 1728, 285, kText), total}};
  return d;
}

}  // namespace dwellfund
