#pragma once
// UserControl1: one row at a time of a discovery table reached through an ODBC
// data source, with First, Next, Previous and Last, and Add and Delete behind
// a password. A plain widget: any Qt program can link Finder_Card and place it.
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace deskset {
class DataControl;
class Dialogs;
}  // namespace deskset

class Q_DECL_EXPORT UserControl1 : public QWidget {
  Q_OBJECT
  // Read when the control first shows; a later change opens the new table.
  Q_PROPERTY(QString dataSource READ dataSource WRITE setDataSource)
  Q_PROPERTY(QString tableName READ tableName WRITE setTableName)

 public:
  explicit UserControl1(QWidget* parent = nullptr);
  // With the host's own message and input boxes.
  UserControl1(deskset::Dialogs& dialogs, QWidget* parent = nullptr);
  ~UserControl1() override;

  // Qt Designer's copy: the layout only, with no data source opened.
  static UserControl1* forDesigner(QWidget* parent);

  QString dataSource() const { return dataSource_; }
  void setDataSource(const QString& name);
  QString tableName() const { return tableName_; }
  void setTableName(const QString& name);

  // The library's own settings name, and the title of its boxes.
  static QString settingsName();
  // The form whose password Add and Delete ask for, the name its setting
  // lives under: the form the control is on, as its container names it
  // (formname.h), else the library's own name.
  QString passwordForm() const;

  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createControls();
  void UserControl1_Initialize();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();

  // Where the control goes once the typed row is stored. On a failure a move
  // is not made; a close asks whether to give the typed row up.
  enum class Leaving { Move, Close, Destroy };

  void openRecords();
  // False when what was typed could not be stored and stays in the boxes.
  bool storeTypedRow(Leaving leaving = Leaving::Move);
  // Stores what was typed; false with the reason (and any detail) when it
  // could not be stored.
  bool tryToStore(Leaving leaving, QString& reason, QString& detail);
  void showCurrentRow();
  void showEmptySet();
  void setNavigation(bool first, bool next, bool previous, bool last);
  bool passwordGiven();
  void runGuarded(const std::function<void()>& step);
  // A message naming the table and the data source (style 48, OK with its
  // exclamation, unless told); returns the answer.
  int reportFailure(const QString& what, const QString& detail, int style = 48);
  QString boundText(int column) const;

  std::unique_ptr<deskset::Dialogs> ownDialogs_;
  deskset::Dialogs& dialogs_;

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Text2 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command5 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command4 = nullptr;
  QPushButton* Command6 = nullptr;
  std::unique_ptr<deskset::DataControl> Adodc1;
  // The row count the set reported at the latest Next (16 bits, as designed).
  qint16 RecordCounter = 0;

  QString dataSource_;
  QString tableName_;
  int nameColumn_ = -1;
  int discoveryColumn_ = -1;
  bool designing_ = false;
  bool started_ = false;
  // The boxes hold what was typed for a row another user deleted: a move
  // gives it up, a close asks each time.
  bool typedForGoneRow_ = false;
};
