#pragma once
// Code pages of rich text files: the Windows ANSI page 1252 done here, the
// others through Qt's converters.
#include <QByteArray>
#include <QString>

namespace deskset::richtext {

QString decodeCp1252(const QByteArray& bytes);
// The page-1252 byte for a character, or -1 where the page has none.
int cp1252Byte(char16_t ch);
// The code page of a font's \fcharset; 0 where the document's applies.
int codePageOfCharset(int charset);
// The converter name of a Windows code page.
QByteArray codePageName(int codePage);

}  // namespace deskset::richtext
