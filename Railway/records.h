#pragma once
// Steps both railway pages take on a record set.
#include "datacontrol.h"

namespace railway {

// Counts the rows by walking them from the first to the end, as the duplicate
// check and the status look-up do; leaves the set after its last row.
inline int countRows(deskset::RecordSet& rs) {
  int count = 0;
  if (rs.recordCount() == 0) return 0;
  rs.moveFirst();
  while (!rs.eof()) {
    ++count;
    rs.moveNext();
  }
  return count;
}

}  // namespace railway
