// A full repaint of the chart control, each chart type over the viewer's
// sample data, on the software raster; and a type change with its repaint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "chartcontrol.h"
#include "samplecharts.h"

namespace {

using deskset::chart::ChartControl;

void repaint(benchmark::State& state, int type, QSize size) {
  ChartControl control;
  control.setData(charttutor::sampleChart(1).data);
  control.setChartType(type);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  {
    // One paint outside the timed loop, so that work done just once on first use is not counted.
    // The block ends this painter before the loop opens another on the same image.
    QPainter warm(&image);
    control.paintChart(warm, image.rect());
  }
  for (auto _ : state) {
    QPainter painter(&image);
    control.paintChart(painter, image.rect());
    // Ends inside the timing, so that finishing the paint is part of the figure.
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

void switchAndRepaint(benchmark::State& state, int type, QSize size) {
  ChartControl control;
  control.setData(charttutor::sampleChart(1).data);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // Type 1 is paired with 0 and the others with 1, so both calls in the loop are real changes of
  // type. Each timing therefore holds two changes and one repaint, of the requested type.
  const int other = type == 1 ? 0 : 1;
  for (auto _ : state) {
    control.setChartType(other);
    control.setChartType(type);
    QPainter painter(&image);
    control.paintChart(painter, image.rect());
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

void registerAll() {
  const QSize fullScreen(1366, 768), form(459, 301);
  for (const auto& t : deskset::chart::chartTypes()) {
    const std::string name = std::string(t.name);
    benchmark::RegisterBenchmark(("Repaint/1366x768/" + name).c_str(), repaint, t.code, fullScreen)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Repaint/459x301/" + name).c_str(), repaint, t.code, form)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("SwitchAndRepaint/459x301/" + name).c_str(), switchAndRepaint, t.code, form)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Read when QApplication is constructed, so it has to be set before. A platform the user has
  // chosen is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Benchmarks must be registered before RunSpecifiedBenchmarks, which runs those it knows by
  // then.
  registerAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
