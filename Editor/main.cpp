// editor: the rich-text editor.
#include <QApplication>

#include "commondialog/commondialog.h"
#include "dialogs.h"
#include "startahead.h"
#include "form1.h"
#include "forms/pictures.h"
#include "forms/program.h"
#include "forms/programstyle.h"

int main(int argc, char** argv) {
  deskset::readFontConfigurationAhead();
  QApplication app(argc, argv);
  deskset::connectSessionBusAhead();
  QApplication::setStyle(new deskset::forms::ProgramStyle);
  QApplication::setApplicationName(QString::fromLatin1(editor::kProgramTitle));
  QApplication::setWindowIcon(QIcon(deskset::forms::compiledPicture(QStringLiteral(":/editor/editor.png"))));
  // The program ends through Exit or the window's close box, after its
  // save question, never because a box closed.
  QApplication::setQuitOnLastWindowClosed(false);

  deskset::QtDialogs dialogs(QString::fromLatin1(editor::kProgramTitle));
  deskset::commondialog::QtBackend dialogBackend;
  deskset::forms::Program program(QString::fromLatin1(editor::kProgramTitle), dialogs);
  program.registerScreen(QStringLiteral("Form1"), [&dialogBackend](deskset::forms::Program& p) {
    return new editor::Form1(p, dialogBackend);
  });
  program.show(QStringLiteral("Form1"));
  return app.exec();
}
