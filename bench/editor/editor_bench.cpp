// The editor on a generated 5 MB rich text file of many runs.
//  - From outside: the editor process started and its Open answered with the
//    file, until the box has painted the text, beside unrtf --text on the same
//    file, in interleaved rounds; and the editor started on no file.
//  - In the process: saving the document, and a key press until the box has
//    repainted, beside the same keys in a bare QTextEdit.
// Run by hand, on an idle machine where it can be:
//   QT_QPA_PLATFORM=offscreen build/bin/editor_bench [ROUNDS]
// editor_bench --write FILE only writes the document, for a profiler;
// editor_bench --show FILE is the editor run that the rounds time.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "benchstats.h"
#include "dialogs.h"
#include "form1.h"
#include "forms/program.h"
#include "richtext/richtextbox.h"
#include "scripted_common_dialog.h"
#include "scripted_dialogs.h"

namespace {

// Appends whole runs until the buffer reaches size bytes, so the result overshoots by part of a
// run and the closing brace. The fixed seed gives one build the same text each time it runs, which
// keeps timings comparable.
QByteArray generate(qsizetype size) {
  static const char* const fonts[] = {"Times New Roman", "Arial", "Courier New", "Liberation Sans", "Georgia",
                                      "Verdana"};
  static const char* const words[] = {"invoice", "the", "quarterly", "rupees", "applicant", "and", "stock",
                                      "delivery", "caf\\'e9", "\\u8364\\'80", "of", "letter"};
  QRandomGenerator rng(42);
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
  for (int i = 0; i < 6; ++i) out += "{\\f" + QByteArray::number(i) + "\\fnil " + fonts[i] + ";}";
  // The bare semicolon is colour 0, the default. The sixteen colours after it are 1 to 16, which
  // is why runs draw \cf from bounded(17).
  out += "}{\\colortbl;";
  for (int i = 0; i < 16; ++i)
    out += "\\red" + QByteArray::number(rng.bounded(256)) + "\\green" + QByteArray::number(rng.bounded(256)) +
           "\\blue" + QByteArray::number(rng.bounded(256)) + ";";
  out += "}\n";
  int runs = 0;
  while (out.size() < size) {
    // \fs counts half points: 16 + 2 * 9 = 34 at most, so sizes run from 8 to 17 points.
    out += "{\\f" + QByteArray::number(rng.bounded(6)) + "\\fs" + QByteArray::number(16 + 2 * rng.bounded(10)) +
           "\\cf" + QByteArray::number(rng.bounded(17));
    if (rng.bounded(4) == 0) out += "\\b";
    if (rng.bounded(5) == 0) out += "\\i";
    if (rng.bounded(7) == 0) out += "\\ul";
    if (rng.bounded(11) == 0) out += "\\strike";
    // The space ends the last control word; without it \b and "invoice" would read as one unknown
    // word, \binvoice.
    out += ' ';
    const int n = 1 + rng.bounded(8);
    for (int w = 0; w < n; ++w) {
      out += words[rng.bounded(12)];
      out += ' ';
    }
    out += '}';
    if (++runs % 12 == 0) out += "\\par\n";
  }
  out += "}";
  std::printf("generated %.1f MB, %d runs\n", out.size() / 1e6, runs);
  return out;
}

using bench::percentile;

// The child: the editor as its main() builds it, its Open dialog answered with
// path (none: no Open), ended at once when the box has first painted a
// document. Everything a user waits for is in it: the process start, the
// window, the reading, the layout of what shows and the paint.
class FirstPaintWithText : public QObject {
 public:
  FirstPaintWithText(QTextEdit* box, bool wantText) : box_(box), wantText_(wantText) {
    box->viewport()->installEventFilter(this);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == box_->viewport() && e->type() == QEvent::Paint && (!wantText_ || box_->document()->characterCount() > 1))
      // Once this paint is done; the rest of the process is not waited for.
      QTimer::singleShot(0, [] {
        std::fflush(stdout);
        std::_Exit(0);
      });
    return false;
  }

 private:
  QTextEdit* box_;
  bool wantText_;
};

int showEditor(const QString& path) {
  QApplication::setApplicationName(QString::fromLatin1(editor::kProgramTitle));
  QApplication::setQuitOnLastWindowClosed(false);
  deskset::QtDialogs dialogs(QString::fromLatin1(editor::kProgramTitle));
  deskset::commondialog::testing::ScriptedBackend backend;
  deskset::forms::Program program(QString::fromLatin1(editor::kProgramTitle), dialogs);
  program.registerScreen(QStringLiteral("Form1"),
                         [&backend](deskset::forms::Program& p) { return new editor::Form1(p, backend); });
  program.show(QStringLiteral("Form1"));
  auto* form = program.screenAs<editor::Form1>(QStringLiteral("Form1"));
  FirstPaintWithText done(form->RichTextBox1, !path.isEmpty());
  // The user's Open, as soon as the window is there.
  if (!path.isEmpty())
    QTimer::singleShot(0, [&] {
      backend.queueOpen(path);
      form->Open_Click();
    });
  return QApplication::exec();
}

// Milliseconds from the start of program with args until it has ended, or -1.
double runToEnd(const QString& program, const QStringList& args, bool quiet) {
  QProcess p;
  if (quiet) p.setStandardOutputFile(QProcess::nullDevice());
  p.setProcessChannelMode(quiet ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
  QElapsedTimer t;
  t.start();
  p.start(program, args);
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
  return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Keys typed in the middle of the document, each until the box repainted,
// once the box has laid out the rest of a long document in the background.
std::vector<double> typeInTheMiddle(QTextEdit* box) {
  {
    QElapsedTimer t;
    t.start();
    QSizeF size;
    int still = 0;
    // The layout counts as finished once its size has stayed the same for 20 passes in a row, each
    // with a 5 ms wait; a change starts the count again. After 60 s typing begins regardless.
    while (still < 20 && t.elapsed() < 60000) {
      QApplication::processEvents();
      const QSizeF now = box->document()->documentLayout()->documentSize();
      still = now == size ? still + 1 : 0;
      size = now;
      QTest::qWait(5);
    }
  }
  QTextCursor c = box->textCursor();
  c.setPosition(box->document()->characterCount() / 2);
  // textCursor() returned a copy, so the new position takes effect only when it is set back.
  box->setTextCursor(c);
  box->ensureCursorVisible();
  box->activateWindow();
  box->setFocus();
  QApplication::processEvents();
  // An unset, non-numeric, zero or negative value falls back to 300 presses.
  const int presses = qEnvironmentVariableIntValue("EDITOR_BENCH_KEYS") > 0
                          ? qEnvironmentVariableIntValue("EDITOR_BENCH_KEYS")
                          : 300;
  std::vector<double> keys;
  for (int i = 0; i < presses; ++i) {
    QElapsedTimer t;
    t.start();
    // Every tenth press is a Backspace: 300 presses are 270 letters and 30 deletions.
    QTest::keyClick(box, i % 10 == 9 ? Qt::Key_Backspace : Qt::Key_A);
    // The box paints what the key changed when the event loop next runs.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    keys.push_back(t.nsecsElapsed() / 1e6);
  }
  return keys;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() >= 2 && args[1] == QStringLiteral("--show")) return showEditor(args.value(2));
  if (args.size() == 3 && args[1] == QStringLiteral("--write")) {
    QFile f(args[2]);
    return f.open(QIODevice::WriteOnly) && f.write(generate(5 * 1000 * 1000)) > 0 && f.flush() ? 0 : 1;
  }
  const int rounds = args.size() > 1 ? std::max(1, args[1].toInt()) : 7;

  QTemporaryDir dir;
  bench::keepAwayFromUser(dir.filePath("home"));
  const QString path = dir.filePath("big.rtf");
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    f.write(generate(5 * 1000 * 1000));
  }

  // Interleaved, so that a change in the machine's load falls on both alike.
  const QString self = QCoreApplication::applicationFilePath();
  const QString unrtfExe = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
  std::vector<double> unrtf, opened, empty;
  for (int i = -1; i < rounds; ++i) {  // round -1 warms the caches
    const double u = unrtfExe.isEmpty() ? -1 : runToEnd(unrtfExe, {QStringLiteral("--text"), path}, true);
    const double o = runToEnd(self, {QStringLiteral("--show"), path}, false);
    const double e = runToEnd(self, {QStringLiteral("--show")}, false);
    if (o < 0 || e < 0) qFatal("the editor did not show");
    if (i < 0) continue;
    if (u >= 0) unrtf.push_back(u);
    opened.push_back(o);
    empty.push_back(e);
  }
  std::printf("medians of %d interleaved rounds, from process start:\n", rounds);
  if (!unrtf.empty()) std::printf("  unrtf --text FILE >/dev/null: %.0f ms\n", percentile(unrtf, 0.5));
  std::printf("  editor, FILE opened until its text shows: %.0f ms", percentile(opened, 0.5));
  if (!unrtf.empty()) std::printf(" (%.2f x unrtf)", percentile(opened, 0.5) / percentile(unrtf, 0.5));
  std::printf("\n  editor started on no file, until shown: %.0f ms\n", percentile(empty, 0.5));

  deskset::testing::ScriptedDialogs dialogs("editor");
  deskset::commondialog::testing::ScriptedBackend backend;
  deskset::forms::Program program("editor", dialogs);
  program.registerScreen("Form1", [&](deskset::forms::Program& p) { return new editor::Form1(p, backend); });
  program.show("Form1");
  auto* form = program.screenAs<editor::Form1>("Form1");
  if (!QTest::qWaitForWindowExposed(form)) qFatal("no window");
  auto* box = form->RichTextBox1;
  backend.queueOpen(path);
  form->Open_Click();
  QApplication::processEvents();
  std::vector<double> save;
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer t;
    t.start();
    backend.queueSave(dir.filePath("saved.rtf"));
    form->Save_Click();
    save.push_back(t.nsecsElapsed() / 1e6);
  }
  std::printf("save of %lld characters in %d paragraphs: median %.0f ms\n",
              static_cast<long long>(box->document()->characterCount()), box->document()->blockCount(),
              percentile(save, 0.5));

  const std::vector<double> keys = typeInTheMiddle(box);
  // The same keys in a bare QTextEdit holding the same document: what Qt's
  // own layout and painting cost, without the editor's steps.
  QTextEdit bare;
  bare.resize(box->size());
  bare.setDocument(box->document()->clone(&bare));
  bare.show();
  if (!QTest::qWaitForWindowExposed(&bare)) qFatal("no window");
  const std::vector<double> bareKeys = typeInTheMiddle(&bare);
  std::printf("key to repaint: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", percentile(keys, 0.5), percentile(keys, 0.99),
              percentile(keys, 1.0));
  std::printf("the same keys in a bare QTextEdit: p50 %.2f ms, p99 %.2f ms\n", percentile(bareKeys, 0.5),
              percentile(bareKeys, 0.99));
  return 0;
}
