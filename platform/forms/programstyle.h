#pragma once
// The style of a desktop program: the platform's own, except that the menu
// bar's extension arrow (shown only when the menus overflow the bar) reads
// its picture when it is first drawn. Reading it while the menu bar is made
// would load every image format plugin, SVG's among them, into every start.
#include <QProxyStyle>

namespace deskset::forms {

class ProgramStyle : public QProxyStyle {
  Q_OBJECT
 public:
  ProgramStyle();

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace deskset::forms
