#include "controlhost.h"
#include "formname.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUiLoader>
#include <QWidget>

namespace deskset::container {

QStringList pluginFolders() {
  return {QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../lib/designer"))};
}

std::unique_ptr<QWidget> loadForm(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("Cannot open the form %1: %2").arg(path, file.errorString());
    return nullptr;
  }
  QUiLoader loader;
  for (const QString& folder : pluginFolders()) loader.addPluginPath(folder);
  std::unique_ptr<QWidget> form(loader.load(&file));
  if (!form) {
    *error = QStringLiteral("Cannot load the form %1: %2").arg(path, loader.errorString());
    return nullptr;
  }
  if (form->windowTitle().isEmpty()) form->setWindowTitle(QFileInfo(path).completeBaseName());
  form->setProperty(kFormNameProperty, settingsNameOf(path));
  return form;
}

QString settingsNameOf(const QString& formPath) { return QFileInfo(formPath).completeBaseName(); }

}  // namespace deskset::container
