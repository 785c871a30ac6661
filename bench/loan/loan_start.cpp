// Starts, paints its first screen, and ends: "empty" shows an empty main
// window of the register's size; "register DB" starts the loan desk on DB as
// the program does and waits for the grid's first paint. loan_bench times it
// from outside, process start included.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstring>
#include <memory>

#include "datagrid.h"
#include "form7.h"
#include "loandesk.h"
#include "dialogs.h"

namespace {
// Ends the program once target has painted.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget* target) : target_(target) { target->installEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == target_ && e->type() == QEvent::Paint)
      QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    return false;
  }

 private:
  QWidget* target_;
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "empty") == 0) {
    QMainWindow window;
    window.resize(1280, 1024);
    FirstPaint done(&window);
    window.show();
    return QApplication::exec();
  }
  if (argc < 3) return 2;
  deskset::QtDialogs dialogs(QStringLiteral("Housing Loan"));
  dwellfund::LoanDesk desk(dialogs, QString::fromLocal8Bit(argv[2]));
  if (!desk.start()) return 1;
  FirstPaint done(desk.form7().DBGrid1->viewport());
  return QApplication::exec();
}
