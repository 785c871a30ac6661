#include "billfile.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "numbers.h"
#include "program.h"
#include "recordfile.h"

namespace menu {

namespace {

constexpr int kRecordLength = 2;

deskset::RecordFile openBillFile(const QString& path,
                                 deskset::RecordFile::Access access = deskset::RecordFile::ReadWrite) {
  // The folder stands for the drive, which is always there on the desk's own
  // machine: a missing one is made rather than losing the bill.
  QDir().mkpath(QFileInfo(path).absolutePath());
  return deskset::RecordFile(path, kRecordLength, access);
}

void tell(MenuProgram& program, const QString& text) {
  program.dialogs().messageBox(text, deskset::StyleOkExclamation, QStringLiteral("Error"));
}

}  // namespace

bool appendBill(MenuProgram& program, const QString& text) {
  try {
    deskset::RecordFile file = openBillFile(program.billFile());
    // An odd-length file puts the next record at length / 2 + 1, rounded half to even.
    const auto n = static_cast<qint64>(std::nearbyint(static_cast<double>(file.length()) / 2 + 1));
    const auto amount = deskset::toInt16(deskset::leadingNumber(text));
    if (!amount) {
      tell(program, QStringLiteral("The bill %1 lies outside the range of a bill, which is -32768 to 32767. "
                                   "Nothing was stored.")
                        .arg(text.trimmed()));
      return false;
    }
    program.module1().BillAmount = *amount;
    file.writeInt16(n, program.module1().BillAmount);
    file.close();
    return true;
  } catch (const deskset::RecordFileError& e) {
    tell(program, QStringLiteral("The bill could not be stored in the bill file %1. %2").arg(e.path(), e.reason()));
    return false;
  }
}

std::optional<std::vector<qint16>> loadBills(MenuProgram& program) {
  try {
    // Only read: a file that cannot be written still lists.
    deskset::RecordFile file = openBillFile(program.billFile(), deskset::RecordFile::ReadOnly);
    // Whole records only: a trailing odd byte is not a bill.
    const qint64 count = file.length() / kRecordLength;
    std::vector<qint16> bills = file.readInt16s(1, count);
    file.close();
    if (!bills.empty()) program.module1().BillAmount = bills.back();
    return bills;
  } catch (const deskset::RecordFileError& e) {
    tell(program, QStringLiteral("The bill file %1 could not be read. %2").arg(e.path(), e.reason()));
    return std::nullopt;
  }
}

}  // namespace menu
