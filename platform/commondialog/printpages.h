#pragma once
// Printing what a printer dialog set up, to a printer or to a chosen file.
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace deskset::commondialog {

// Paints the pages with paint, which returns false when it could not. Where
// the printer prints to a file, the pages are made in memory and the file is
// then written all or nothing: a full disk leaves an old file as it was, and
// a named pipe or a device is refused before anything is made. False, with
// the reason in words, when the pages did not all reach the printer or file.
bool printPages(QPrinter& printer, const std::function<bool(QPagedPaintDevice&)>& paint, QString* reason);

}  // namespace deskset::commondialog
