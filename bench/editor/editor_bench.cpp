// The editor on a generated 5 MB rich text file of many runs: opening it
// until the text shows, beside unrtf --text on the same file; saving it; and
// a key press until the box has repainted. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bin/editor_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "benchstats.h"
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

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the upper of the
// two middle values, and v must not be empty.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

using bench::percentile;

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
  QTemporaryDir dir;
  const QString path = dir.filePath("big.rtf");
  {
    // The block destroys f at its end, which flushes and closes the file before unrtf or the
    // editor reads it.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    f.write(generate(5 * 1000 * 1000));
  }
  constexpr int kRounds = 3;

  std::vector<double> unrtf;
  const QString unrtfExe = QStandardPaths::findExecutable("unrtf");
  // Without unrtf on the path the loop is skipped and the vector stays empty; the summary checks
  // for that before taking its median.
  for (int i = 0; i < kRounds && !unrtfExe.isEmpty(); ++i) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(unrtfExe, {"--text", path});
    p.waitForFinished(-1);
    unrtf.push_back(t.nsecsElapsed() / 1e6);
  }

  deskset::testing::ScriptedDialogs dialogs("editor");
  deskset::commondialog::testing::ScriptedBackend backend;
  deskset::forms::Program program("editor", dialogs);
  // The factory holds backend by reference, so backend is declared before program and outlives it.
  program.registerScreen("Form1", [&](deskset::forms::Program& p) { return new editor::Form1(p, backend); });
  program.show("Form1");
  auto* form = program.screenAs<editor::Form1>("Form1");
  if (!QTest::qWaitForWindowExposed(form)) qFatal("no window");
  auto* box = form->RichTextBox1;

  std::vector<double> open, save;
  for (int i = 0; i < kRounds; ++i) {
    QElapsedTimer t;
    t.start();
    backend.queueOpen(path);
    form->Open_Click();
    // repaint() paints at once instead of queueing a paint event, so the clock stops after the
    // text is drawn. Events still pending run after the time is taken.
    box->viewport()->repaint();  // the text shows
    open.push_back(t.nsecsElapsed() / 1e6);
    QApplication::processEvents();
  }
  std::printf("open: %lld characters in %d paragraphs\n", static_cast<long long>(box->document()->characterCount()),
              box->document()->blockCount());
  for (int i = 0; i < kRounds; ++i) {
    QElapsedTimer t;
    t.start();
    backend.queueSave(dir.filePath("saved.rtf"));
    form->Save_Click();
    save.push_back(t.nsecsElapsed() / 1e6);
  }

  const std::vector<double> keys = typeInTheMiddle(box);
  // The same keys in a bare QTextEdit holding the same document: what Qt's
  // own layout and painting cost, without the editor's steps.
  QTextEdit bare;
  bare.resize(box->size());
  // setDocument() does not take ownership, so the clone gets bare as its parent. It is copied
  // after the editor's keys and so includes what they typed.
  bare.setDocument(box->document()->clone(&bare));
  bare.show();
  if (!QTest::qWaitForWindowExposed(&bare)) qFatal("no window");
  const std::vector<double> bareKeys = typeInTheMiddle(&bare);

  if (!unrtf.empty()) std::printf("unrtf --text: median %.0f ms\n", median(unrtf));
  std::printf("open until shown: median %.0f ms", median(open));
  // A ratio above 1 means the editor is slower: 300 ms against 200 ms prints 1.50.
  if (!unrtf.empty()) std::printf(" (%.2f x unrtf)", median(open) / median(unrtf));
  std::printf("\nsave: median %.0f ms\n", median(save));
  std::printf("key to repaint: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", percentile(keys, 0.5), percentile(keys, 0.99),
              percentile(keys, 1.0));
  std::printf("the same keys in a bare QTextEdit: p50 %.2f ms, p99 %.2f ms\n", percentile(bareKeys, 0.5),
              percentile(bareKeys, 0.99));
  return 0;
}
