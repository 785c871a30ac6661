#pragma once
// The container for control libraries: opens a .ui form through QUiLoader,
// which builds each control from its Designer plugin.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QUiLoader;
class QWidget;

namespace deskset::container {

// Where our control plugins are looked for: our build's lib/designer folder
// beside the program's bin folder.
QStringList pluginFolders();

// Qt's own Designer plugin folders.
QStringList qtPluginFolders();

// A loader for the form: over our plugin folders, and over Qt's own only
// where the form names a custom widget that ours do not provide. Qt's own (a
// Quick widget among them) would load a dozen libraries into every start that
// needs none of them.
std::unique_ptr<QUiLoader> loaderFor(const QByteArray& form);

// The form as a window, or null with the reason in *error. The window
// carries the form's name (formname.h), so its controls know their form.
std::unique_ptr<QWidget> loadForm(const QString& path, QString* error);

// The name of a form, under which its controls keep their settings: the form
// file's name without its folder and suffix ("Finder_Card" for
// build/lib/forms/Finder_Card.ui).
QString settingsNameOf(const QString& formPath);

}  // namespace deskset::container
