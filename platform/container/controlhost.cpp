/*
 * Turns a .ui file into a window. The file is read whole, and the same bytes are parsed twice:
 * once for the custom widget classes the form declares, which decide the plugin folders the loader
 * searches, and once by the loader to build the widgets. The finished form is then stamped with a
 * name taken from its file, which formNameOf finds from any child by walking up the parents.
 */
#include "controlhost.h"
#include "formname.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUiLoader>
#include <QWidget>
#include <QXmlStreamReader>

#include "safefile.h"

namespace deskset::container {

QStringList pluginFolders() {
  return {QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../lib/designer"))};
}

namespace {

// The classes a form names as custom widgets.
QSet<QString> customClassesOf(const QByteArray& form) {
  QSet<QString> classes;
  QXmlStreamReader xml(form);
  bool inCustomWidget = false;
  // Malformed XML also ends this loop, and the names found so far are kept; text that is no XML
  // gives an empty set.
  while (!xml.atEnd()) {
    xml.readNext();
    // The flag matters because a form has a class element of its own at the top, which names the
    // form and not a custom widget.
    if (xml.isStartElement() && xml.name() == QLatin1String("customwidget")) inCustomWidget = true;
    else if (xml.isEndElement() && xml.name() == QLatin1String("customwidget")) inCustomWidget = false;
    else if (inCustomWidget && xml.isStartElement() && xml.name() == QLatin1String("class"))
      classes.insert(xml.readElementText().trimmed());
  }
  return classes;
}

}  // namespace

QStringList qtPluginFolders() {
  QStringList folders;
  for (const QString& path : QCoreApplication::libraryPaths()) folders << path + QStringLiteral("/designer");
  return folders;
}

std::unique_ptr<QUiLoader> loaderFor(const QByteArray& form) {
  // A loader loads every plugin of its folders as it is made, Qt's own
  // first; made while there are no library paths, it starts on none.
  const QStringList libraryPaths = QCoreApplication::libraryPaths();
  QCoreApplication::setLibraryPaths({});
  auto loader = std::make_unique<QUiLoader>();
  // The paths must be back before qtPluginFolders is called below, since it builds its list from
  // them.
  QCoreApplication::setLibraryPaths(libraryPaths);
  for (const QString& folder : pluginFolders()) loader->addPluginPath(folder);
  const QStringList known = loader->availableWidgets();
  for (const QString& name : customClassesOf(form)) {
    if (!known.contains(name)) {
      for (const QString& folder : qtPluginFolders()) loader->addPluginPath(folder);
      // One missing class is enough: all of Qt's folders have just been added.
      break;
    }
  }
  return loader;
}

std::unique_ptr<QWidget> loadForm(const QString& path, QString* error) {
  QString reason;
  const std::optional<QByteArray> read = readRegularFile(path, &reason);
  if (!read) {
    *error = QStringLiteral("Cannot open the form %1: %2").arg(path, reason);
    return nullptr;
  }
  const QByteArray& text = *read;
  std::unique_ptr<QUiLoader> loader = loaderFor(text);
  QBuffer buffer;
  buffer.setData(text);
  buffer.open(QIODevice::ReadOnly);
  std::unique_ptr<QWidget> form(loader->load(&buffer));
  if (!form) {
    *error = QStringLiteral("Cannot load the form %1: %2").arg(path, loader->errorString());
    return nullptr;
  }
  if (form->windowTitle().isEmpty()) form->setWindowTitle(QFileInfo(path).completeBaseName());
  // Set once the form is built, so a control cannot find the name yet in its constructor.
  form->setProperty(kFormNameProperty, settingsNameOf(path));
  return form;
}

QString settingsNameOf(const QString& formPath) { return QFileInfo(formPath).completeBaseName(); }

}  // namespace deskset::container
