// The Application library: the host serves its documents at
// "Application.vbd" and "Thanks.vbd". Its users begin at the start page.
#include <QObject>

#include "application.h"
#include "pageserver.h"
#include "thanks.h"

namespace studyportal {

class ApplicationLibrary : public QObject, public deskset::pages::PageLibrary {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID DesksetPageLibrary_iid FILE "application.json")
  Q_INTERFACES(deskset::pages::PageLibrary)

 public:
  QList<deskset::pages::PageClass> pageClasses() const override {
    return {{QStringLiteral("Application.vbd"), QStringLiteral("Project1"),
             [](deskset::Dialogs& dialogs) { return std::make_unique<Application>(dialogs); }},
            {QStringLiteral("Thanks.vbd"), QStringLiteral("Project1"),
             [](deskset::Dialogs& dialogs) { return std::make_unique<Thanks>(dialogs); }}};
  }
};

}  // namespace studyportal

#include "applicationplugin.moc"
