#include "pagescript.h"

#include <QFile>

namespace deskset::pages {

namespace {
QByteArray resource(const QString& path) {
  QFile f(path);
  // Compiled in, so it opens unless the build is broken.
  if (!f.open(QIODevice::ReadOnly)) qFatal("missing page resource %s", qPrintable(path));
  return f.readAll();
}
}  // namespace

QByteArray pageScript() { return resource(QStringLiteral(":/deskset/pages/pages.js")); }
QByteArray pageStyle() { return resource(QStringLiteral(":/deskset/pages/pages.css")); }

}  // namespace deskset::pages
