/*
 * Plays back queued answers in place of real dialogs. Each show function goes through take(),
 * which logs the dialog's properties as they stood on entry and then looks only at the front of
 * the queue, so answers must be queued in the order the dialogs appear. A matching OK is written
 * into the dialog object or the printer, and anything else returns false. The log stays available
 * for checks until it is cleared.
 */
#include "scripted_common_dialog.h"

#include <QPrinter>
#include <QStringList>

namespace deskset::commondialog::testing {

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Open: return "Open";
    case Kind::Save: return "Save";
    case Kind::Printer: return "Printer";
    case Kind::Color: return "Color";
    case Kind::Font: return "Font";
  }
  return "?";
}

void ScriptedBackend::queueOpen(const QString& path) { answers_.push_back({Kind::Open, true, path, {}, {}}); }
void ScriptedBackend::queueSave(const QString& path) { answers_.push_back({Kind::Save, true, path, {}, {}}); }
void ScriptedBackend::queuePrintToPdf(const QString& pdfFile) {
  answers_.push_back({Kind::Printer, true, pdfFile, {}, {}});
}
void ScriptedBackend::queueColor(const QColor& color) { answers_.push_back({Kind::Color, true, {}, color, {}}); }
void ScriptedBackend::queueFont(const FontChoice& font) { answers_.push_back({Kind::Font, true, {}, {}, font}); }
void ScriptedBackend::queueCancel(Kind kind) { answers_.push_back({kind, false, {}, {}, {}}); }

const ScriptedBackend::Answer* ScriptedBackend::take(Kind kind, const CommonDialog& d) {
  ShownDialog shown{kind, d.FileName, d.Filter, d.Flags, d.Orientation, true};
  // A mismatched answer stays at the front, so it also blocks those queued behind it until a
  // dialog of its kind is shown.
  if (answers_.empty() || answers_.front().kind != kind) {
    shown.answered = false;
    shown_.push_back(shown);
    return nullptr;
  }
  shown_.push_back(shown);
  // Copied out because pop_front destroys the element; the returned pointer holds good until the
  // next matching take().
  current_ = answers_.front();
  answers_.pop_front();
  // A queued cancel also gives null, but its log entry stays marked as answered.
  return current_.ok ? &current_ : nullptr;
}

bool ScriptedBackend::showOpen(CommonDialog& d, QWidget*) {
  const Answer* a = take(Kind::Open, d);
  if (!a) return false;
  d.FileName = a->path;
  return true;
}

bool ScriptedBackend::showSave(CommonDialog& d, QWidget*) {
  const Answer* a = take(Kind::Save, d);
  if (!a) return false;
  d.FileName = a->path;
  return true;
}

bool ScriptedBackend::showPrinter(CommonDialog& d, QPrinter& printer, QWidget*) {
  const Answer* a = take(Kind::Printer, d);
  if (!a) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(a->path);
  return true;
}

bool ScriptedBackend::showColor(CommonDialog& d, QWidget*) {
  const Answer* a = take(Kind::Color, d);
  if (!a) return false;
  d.Color = a->color;
  return true;
}

bool ScriptedBackend::showFont(CommonDialog& d, QWidget*) {
  const Answer* a = take(Kind::Font, d);
  if (!a) return false;
  FontChoice f = a->font;
  // Without the effects flag the dialog offers no underline, strike-through or colour.
  if (!(d.Flags & FontEffects)) {
    f.underline = false;
    f.strikethru = false;
    // setFont writes Color as well, so the present colour is passed back to keep it.
    f.color = d.Color;
  }
  d.setFont(f);
  return true;
}

QString ScriptedBackend::kinds() const {
  QStringList out;
  for (const ShownDialog& s : shown_) out << QString::fromLatin1(kindName(s.kind));
  return out.join(QLatin1Char(' '));
}

int ScriptedBackend::unanswered() const {
  int n = 0;
  for (const ShownDialog& s : shown_) n += s.answered ? 0 : 1;
  return n;
}

void ScriptedBackend::clear() {
  answers_.clear();
  shown_.clear();
}

}  // namespace deskset::commondialog::testing
