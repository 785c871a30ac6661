// The update page library: the host serves its page at "Update.vbd".
#include <QObject>

#include "pageserver.h"
#include "update.h"

namespace railway {

class UpdateLibrary : public QObject, public deskset::pages::PageLibrary {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID DesksetPageLibrary_iid)
  Q_INTERFACES(deskset::pages::PageLibrary)

 public:
  QList<deskset::pages::PageClass> pageClasses() const override {
    return {{QStringLiteral("Update.vbd"), QStringLiteral("Project1"),
             [](deskset::Dialogs& dialogs) { return std::make_unique<Update>(dialogs); }}};
  }
};

}  // namespace railway

#include "updateplugin.moc"
