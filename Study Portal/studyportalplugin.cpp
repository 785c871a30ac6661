// The Study Portal library: the host serves its pages at "Register.htm" and
// "App_det.htm".
#include <QObject>

#include "app_det.h"
#include "pageserver.h"
#include "register.h"

namespace studyportal {

// Joins the page classes to the host through Qt's plugin mechanism; the moc include at the end is
// needed because a Q_OBJECT class is defined in a .cpp file.
class StudyPortalLibrary : public QObject, public deskset::pages::PageLibrary {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID DesksetPageLibrary_iid FILE "studyportal.json")
  Q_INTERFACES(deskset::pages::PageLibrary)

 public:
  QList<deskset::pages::PageClass> pageClasses() const override {
    // The names double as navigation targets: Register's Button1 goes to "App_det.htm", so a
    // renamed entry breaks that button.
    return {{QStringLiteral("Register.htm"), QStringLiteral("DHTMLProject"),
             [](deskset::Dialogs& dialogs) { return std::make_unique<Register>(dialogs); }},
            {QStringLiteral("App_det.htm"), QStringLiteral("DHTMLProject"),
             [](deskset::Dialogs& dialogs) { return std::make_unique<App_det>(dialogs); }}};
  }
};

}  // namespace studyportal

#include "studyportalplugin.moc"
