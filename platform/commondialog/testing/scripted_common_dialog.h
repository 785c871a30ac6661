#pragma once
// A common-dialog backend for tests: answers each dialog from a queue and
// records what every dialog was shown with.
#include <QColor>
#include <QString>
#include <deque>
#include <vector>

#include "commondialog/commondialog.h"

namespace deskset::commondialog::testing {

enum class Kind { Open, Save, Printer, Color, Font };
const char* kindName(Kind kind);

// One dialog as the user saw it.
struct ShownDialog {
  Kind kind;
  QString fileName;  // FileName when it opened
  QString filter;
  int flags = 0;
  int orientation = Portrait;
  bool answered = true;  // false: nothing (or another kind) was queued
};

class ScriptedBackend : public Backend {
 public:
  // The user picks this path in the next Open or Save dialog.
  void queueOpen(const QString& path);
  void queueSave(const QString& path);
  // OK on the next printer dialog, printing to a PDF file.
  void queuePrintToPdf(const QString& pdfFile);
  void queueColor(const QColor& color);
  void queueFont(const FontChoice& font);
  // Cancel on the next dialog of that kind.
  void queueCancel(Kind kind);

  bool showOpen(CommonDialog& dialog, QWidget* parent) override;
  bool showSave(CommonDialog& dialog, QWidget* parent) override;
  bool showPrinter(CommonDialog& dialog, QPrinter& printer, QWidget* parent) override;
  bool showColor(CommonDialog& dialog, QWidget* parent) override;
  bool showFont(CommonDialog& dialog, QWidget* parent) override;

  const std::vector<ShownDialog>& shown() const { return shown_; }
  // Kinds shown, in order, for compact assertions: "Save Open".
  QString kinds() const;
  // Dialogs that found no answer of their kind queued (and were cancelled).
  int unanswered() const;
  bool allAnswered() const { return answers_.empty(); }
  void clear();

 private:
  struct Answer {
    Kind kind;
    bool ok;
    QString path;
    QColor color;
    FontChoice font;
  };
  // The queued answer if it is of this kind; records the dialog either way.
  const Answer* take(Kind kind, const CommonDialog& dialog);

  std::deque<Answer> answers_;
  Answer current_{};
  std::vector<ShownDialog> shown_;
};

}  // namespace deskset::commondialog::testing
