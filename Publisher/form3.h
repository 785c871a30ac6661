#pragma once
// The new-title form: seven boxes for one title, the duplicate check on
// leaving the code box, Add Details and Return.
#include <QDate>
#include <array>
#include <optional>

#include "datacontrol.h"
#include "dialogs.h"
#include "forms/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace publisher {

using namespace deskset;

class PublishingHouse;

// A date of publication as typed: the locale's short date or yyyy-mm-dd.
std::optional<QDate> publicationDate(const QString& text);

class Form3 : public forms::Screen {
  Q_OBJECT
 public:
  explicit Form3(PublishingHouse& house);

  QLabel* Label1;
  QLineEdit* Text1;
  QLabel* Label2;
  QLineEdit* Text2;
  QLabel* Label3;
  QLineEdit* Text3;
  QLabel* Label4;
  QLineEdit* Text4;
  QLabel* Label5;
  QLineEdit* Text5;
  QLabel* Label6;
  QLineEdit* Text6;
  QLabel* Label7;
  QLineEdit* Text7;
  QPushButton* Command1;
  QPushButton* Command2;
  DataControl* Data1;

 private:
  void Text1_LostFocus();
  void Command1_Click();
  void Command2_Click();

  // Add Details could not store the row: say which box is at fault.
  void refuseBox(QLineEdit* box, const QString& message);
  void refuseStored(const DataError& error);

  PublishingHouse& house_;
  Dialogs& dialogs_;
  std::array<QLabel*, 7> labels_{};
  std::array<QLineEdit*, 7> boxes_{};
  bool checking_ = false;
  void refuseDuplicate();
  // The code that the check last found free; the add asks again for it.
  std::optional<QString> checkedFree_;
};

}  // namespace publisher
