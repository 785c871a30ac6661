/*
 * Describes UserControl1 to Qt's form tools and creates it for them. initialize() records whether
 * a form editor is present, and createWidget() uses that to choose between the design-time control
 * and the live one.
 */
#include "usercontrol1plugin.h"

#include <QIcon>

#include "usercontrol1.h"

UserControl1Plugin::UserControl1Plugin(QObject* parent) : QObject(parent) {}

QString UserControl1Plugin::name() const { return QStringLiteral("UserControl1"); }
QString UserControl1Plugin::group() const { return QStringLiteral("deskset"); }
QString UserControl1Plugin::toolTip() const { return QStringLiteral("Discovery records (Finder_Card)"); }
QString UserControl1Plugin::whatsThis() const {
  return QStringLiteral("Shows one discovery at a time from an ODBC data source, with Add and Delete "
                        "behind a password.");
}
QString UserControl1Plugin::includeFile() const { return QStringLiteral("usercontrol1.h"); }
QIcon UserControl1Plugin::icon() const { return {}; }
// Keeps Designer from letting other widgets be dropped into the control.
bool UserControl1Plugin::isContainer() const { return false; }
bool UserControl1Plugin::isInitialized() const { return initialized_; }

void UserControl1Plugin::initialize(QDesignerFormEditorInterface* core) {
  // Designer hands its editor over; a form loader has none.
  inDesigner_ = core != nullptr;
  initialized_ = true;
}

// Depends on initialize() having run: before that inDesigner_ is false and the live control would
// be made.
QWidget* UserControl1Plugin::createWidget(QWidget* parent) {
  // While a form is designed the control opens no data source.
  return inDesigner_ ? UserControl1::forDesigner(parent) : new UserControl1(parent);
}

// The class here must match name(). The size is the control's own 364 x 257 pixels.
QString UserControl1Plugin::domXml() const {
  return QStringLiteral(
      "<ui language=\"c++\">\n"
      " <widget class=\"UserControl1\" name=\"UserControl1\">\n"
      "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>364</width><height>257</height></rect>"
      "</property>\n"
      " </widget>\n"
      "</ui>\n");
}
