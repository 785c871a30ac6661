#pragma once
// What every start benchmark does around the shared harness: a home of its
// own for the programs it starts (settings, data folder, ODBC data sources),
// set up as ./deskset setup-data would, then firstpaint times a program from
// its process start to its first paint under X, beside an empty Qt window.
//
// A start benchmark is run by hand from build/bin, as NAME_start [--rounds N]
// [--program PATH] [--anchor PATH]; --program times another build of the
// same program, --anchor times another anchor beside it (textwindow, a
// window with one line of text, is the floor of any screen with text).
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "benchstats.h"

namespace bench {

class StartHome {
 public:
  StartHome(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
      const QString a = QString::fromLocal8Bit(argv[i]);
      if (a == QStringLiteral("--rounds")) rounds_ = std::atoi(argv[++i]);
      else if (a == QStringLiteral("--program")) program_ = QString::fromLocal8Bit(argv[++i]);
      else if (a == QStringLiteral("--anchor")) anchor_ = QString::fromLocal8Bit(argv[++i]);
    }
    // Settings, data and ODBC sources of the programs started, and of this
    // process that writes them, under the temporary folder.
    keepAwayFromUser(dir_.path());
    qputenv("HOME", dir_.path().toUtf8());
    QDir().mkpath(dataFolder());
    copyRenderedFiles();
  }

  // The programs' data folder and working directory.
  QString dataFolder() const { return dir_.path() + QStringLiteral("/data/deskset"); }

  // A database file under the data folder made afresh from data/<schema> by
  // the sqlite3 shell, then `fill` run on it; its path.
  QString database(const QString& schema, const QString& file, const QString& fill = {}) const {
    const QString path = dataFolder() + u'/' + file;
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    sqlite(path, QStringLiteral(DESKSET_DATA_DIR "/") + schema, {});
    if (!fill.isEmpty()) sqlite(path, {}, fill.toUtf8());
    return path;
  }

  // The one user ODBC data source, `name`, of the SQLite driver over file.
  void odbcSource(const QString& name, const QString& file) const {
    QFile ini(dir_.path() + QStringLiteral("/.odbc.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
      fail("cannot write " + ini.fileName());
    ini.write(QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\nTimeout=5000\nNoCreat=1\n").arg(name, file).toUtf8());
  }

  // A setting of a program, as the programs read them.
  void setSetting(const QString& program, const QString& key, const QString& value) const {
    QSettings s(QStringLiteral("deskset"), program);
    s.setValue(key, value);
  }

  // Times program (one of build/bin, unless --program named another) started
  // with args in the data folder; prints the harness's line. Its exit status.
  int time(const QString& label, const QString& program, const QStringList& args = {}) const {
    const QString bin = QCoreApplication::applicationDirPath();
    QStringList harness = {QStringLiteral("--rounds"), QString::number(rounds_), QStringLiteral("--label"), label};
    if (!anchor_.isEmpty()) harness << QStringLiteral("--anchor") << QFileInfo(anchor_).absoluteFilePath();
    harness << QStringLiteral("--");
    harness << (program_.isEmpty() ? bin + u'/' + program : QFileInfo(program_).absoluteFilePath()) << args;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setWorkingDirectory(dataFolder());
    p.start(bin + QStringLiteral("/firstpaint"), harness);
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 1;
  }

 private:
  [[noreturn]] static void fail(const QString& what) {
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
  }

  static void sqlite(const QString& path, const QString& inputFile, const QByteArray& input) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    if (!inputFile.isEmpty()) p.setStandardInputFile(inputFile);
    p.start(QStringLiteral("sqlite3"), {path});
    if (!p.waitForStarted()) fail(QStringLiteral("sqlite3 is missing"));
    if (!input.isEmpty()) p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (p.exitCode() != 0) fail("sqlite3 failed on " + path);
  }

  // The pictures the build renders for the data folder, as setup-data copies them.
  void copyRenderedFiles() const {
    const QString from = QStringLiteral(DESKSET_FILES_DIR);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      const QString to = dataFolder() + file.mid(from.size());
      QDir().mkpath(QFileInfo(to).path());
      QFile::copy(file, to);
    }
  }

  QTemporaryDir dir_;
  int rounds_ = 20;
  QString program_, anchor_;
};

}  // namespace bench
