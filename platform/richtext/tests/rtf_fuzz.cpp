// libFuzzer target: any bytes through the reader, then the document it made
// through the writer and back.
#include <QCoreApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

#include "richtext/rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // Most inputs should reach the reader, not the plain-text rule.
  if (!deskset::richtext::isRtf(bytes)) bytes = "{\\rtf1 " + bytes;
  QTextDocument doc;
  deskset::richtext::readRtf(bytes, doc);
  QTextDocument back;
  deskset::richtext::readRtf(deskset::richtext::writeRtf(doc), back);
  if (back.toPlainText() != doc.toPlainText()) __builtin_trap();
  return 0;
}
