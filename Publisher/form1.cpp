#include "form1.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "form2.h"
#include "look.h"

namespace deskset::publisher {

Form1::Form1(Dialogs& dialogs, Form2& form2, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), form2_(form2) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kCaption);
  resize(twips(7755), twips(5655));

  Label1 = new QLabel(QStringLiteral("Welcome"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(sansFont(24));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setAutoFillBackground(true);
  QPalette banner = Label1->palette();
  banner.setColor(QPalette::Window, colorFromCode(0x8000000Au));
  Label1->setPalette(banner);
  Label1->setMinimumSize(twips(3255), twips(735));

  Label2 = new QLabel(QStringLiteral("Tavrin Publishing House"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setFont(sansFont(24));
  Label2->setAlignment(Qt::AlignCenter);

  Command1 = new QPushButton(QStringLiteral("&Start"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setFont(sansFont(9.75, true));
  Command1->setFixedSize(twips(1455), twips(495));

  auto* layout = new QVBoxLayout(this);
  layout->addStretch(2);
  layout->addWidget(Label1, 0, Qt::AlignHCenter);
  layout->addSpacing(twips(480));
  layout->addWidget(Label2, 0, Qt::AlignHCenter);
  layout->addStretch(2);
  layout->addWidget(Command1, 0, Qt::AlignHCenter);
  layout->addStretch(1);

  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
}

void Form1::Command1_Click() {
  hide();
  form2_.show();
}

void Form1::closeEvent(QCloseEvent* event) {
  event->accept();
  dialogs_.endProgram(0);
}

}  // namespace deskset::publisher
