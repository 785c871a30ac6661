#pragma once
// Rich text files: our own reader and writer between RTF and the runs of a
// QTextDocument (font name, size, bold, italic, underline, strike-through,
// colour), and the rule for which files open at all.
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace deskset::richtext {

// True when the bytes start with "{\rtf".
bool isRtf(const QByteArray& bytes);

// Replaces doc's content with the RTF's text and runs. Malformed input reads
// as far as it makes sense; it never fails.
void readRtf(const QByteArray& rtf, QTextDocument& doc);

// The whole document as RTF: code page 1252, a font table, a colour table,
// every character outside ASCII as \uN with a fallback.
QByteArray writeRtf(const QTextDocument& doc);

// Reads a document file's bytes: RTF, or else UTF-8 plain text. Anything else
// is refused with the reason, and doc is left as it was.
bool readDocument(const QByteArray& bytes, QTextDocument& doc, QString* reason);

}  // namespace deskset::richtext
