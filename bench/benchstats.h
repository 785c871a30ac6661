#pragma once
// What the benchmarks report: percentiles of their timings, and the memory
// the process holds.
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace bench {

// The sample at share q (0 to 1) of the sorted samples, by nearest rank; q = 1
// gives the largest. No samples give 0.
template <class T>
T percentile(std::vector<T> samples, double q) {
  if (samples.empty()) return T{};
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, static_cast<size_t>(q * static_cast<double>(samples.size())))];
}

struct Figures {
  double p50, p99;  // ms
};

// p50 and p99 of timings taken in nanoseconds, in milliseconds.
inline Figures msFigures(const std::vector<qint64>& ns) {
  return {percentile(ns, 0.50) / 1e6, percentile(ns, 0.99) / 1e6};
}

// This process's resident memory, in KiB.
inline qint64 residentKiB() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

// Settings and data of a benchmark's run live under `home`, away from the
// user's own.
inline void keepAwayFromUser(const QString& home) {
  qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
  qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
}

}  // namespace bench
