#pragma once
// The bill file: one 16-bit bill per two-byte record, no header, only ever
// appended. Every step opens it (creating it, and its folder, when missing)
// and closes it again before it ends.
#include <QString>
#include <optional>
#include <vector>

#include <QtGlobal>

namespace menu {

class MenuProgram;

// Stores the bill that text reads as (leading number, rounded half to even)
// as a new record at the end. Tells the user and stores nothing when the
// bill lies outside the 16-bit range or the file cannot be written.
bool appendBill(MenuProgram& program, const QString& text);

// Every stored bill, in file order; nothing (after telling the user) when
// the file cannot be opened or read.
std::optional<std::vector<qint16>> loadBills(MenuProgram& program);

}  // namespace menu
