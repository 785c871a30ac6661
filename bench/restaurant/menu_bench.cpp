// The transaction list over a bill file of a million bills, beside a plain
// read of the same file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtEndian>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

#include "billlist.h"
#include "dialogs.h"
#include "form5.h"
#include "commondialog/commondialog.h"
#include "program.h"

namespace {

// Each bill takes two bytes in the file, so a million bills make 2,000,000 bytes.
constexpr int kBills = 1'000'000;

// No one is there to answer a box, so a message ends the run with its text, an input box returns a
// null string at once and a request to end the program is ignored.
struct QuietDialogs : deskset::Dialogs {
  int messageBox(const QString& text, int, const QString&) override {
    qFatal("unexpected message: %s", qPrintable(text));
  }
  QString inputBox(const QString&, const QString&) override { return {}; }
  void endProgram(int) override {}
};

// Members are destroyed in reverse order, so the program goes before the dialogs and printer it
// was given, and the directory with the bill file goes last. path comes after dir because its
// initializer uses it.
struct Setup {
  QTemporaryDir dir;
  QString path = dir.filePath("bill.dat");
  QuietDialogs dialogs;
  deskset::commondialog::QtBackend printer;
  std::unique_ptr<menu::MenuProgram> program;

  Setup() {
    QByteArray bytes(kBills * 2, Qt::Uninitialized);
    auto* gen = QRandomGenerator::global();
    // The upper bound is exclusive, so the values cover the full qint16 range from -32768 to
    // 32767. Bill 3 lands in bytes 6 and 7.
    for (int i = 0; i < kBills; ++i)
      qToLittleEndian<qint16>(static_cast<qint16>(gen->bounded(-32768, 32768)), bytes.data() + 2 * i);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
    f.close();
    program = std::make_unique<menu::MenuProgram>(dialogs, printer, path);
    program->form5()->display();
    // A list of any other length would make the load times incomparable with the raw read, so the
    // run stops here.
    if (program->form5()->bills->rowCount() != kBills) qFatal("list load read the wrong count");
  }
};

// Benchmark functions receive only their State, so they reach the shared fixture through this
// pointer. main sets it before it runs them.
Setup* setup;

void BM_RawRead(benchmark::State& state) {
  const QByteArray name = setup->path.toLocal8Bit();
  std::vector<char> buffer(kBills * 2);
  for (auto _ : state) {
    const int fd = ::open(name.constData(), O_RDONLY);
    size_t got = 0;
    // read may return fewer bytes than asked, so the loop goes on from got. End of file or an
    // error leaves got short, which is reported below.
    while (got < buffer.size()) {
      const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(buffer.data());
    if (got != buffer.size()) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(state.iterations() * kBills * 2);
}

void BM_ListLoad(benchmark::State& state) {
  menu::Form5* f5 = setup->program->form5();
  for (auto _ : state) {
    f5->Command3->click();  // Refresh: open, read every record, fill the list
    benchmark::DoNotOptimize(f5->bills->rowCount());
  }
  state.SetBytesProcessed(state.iterations() * kBills * 2);
}

// The load as the operator sees it: the list laid out and painted afterwards.
void BM_ListLoadShown(benchmark::State& state) {
  menu::Form5* f5 = setup->program->form5();
  for (auto _ : state) {
    f5->Command3->click();
    // No event loop runs between iterations, so the layout is forced here and grab paints the
    // viewport at once.
    f5->List1->doItemsLayout();
    QPixmap shot = f5->List1->viewport()->grab();
    benchmark::DoNotOptimize(shot);
  }
}

// One page of scrolling, painted: what the operator feels while scrolling.
void BM_ListScrollPage(benchmark::State& state) {
  QListView* list = setup->program->form5()->List1;
  QScrollBar* bar = list->verticalScrollBar();
  int step = 0;
  for (auto _ : state) {
    // Each step jumps 997 pages and wraps at the end: with a page of 20 and a maximum of 999980,
    // steps 1 and 2 go to 19940 and 39880. qMax keeps the divisor above zero when there is nothing
    // to scroll.
    bar->setValue((step++ * bar->pageStep() * 997) % qMax(1, bar->maximum()));
    QPixmap shot = list->viewport()->grab();
    benchmark::DoNotOptimize(shot);
  }
}

void BM_ListScrollToEnd(benchmark::State& state) {
  QListView* list = setup->program->form5()->List1;
  for (auto _ : state) {
    list->scrollToBottom();
    QPixmap end = list->viewport()->grab();
    list->scrollToTop();
    QPixmap top = list->viewport()->grab();
    benchmark::DoNotOptimize(end);
    benchmark::DoNotOptimize(top);
  }
}

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListLoadShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListScrollPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListScrollToEnd)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The platform is picked when QApplication is constructed, so the variable must be set before
  // it. A value already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Setup s;
  setup = &s;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
