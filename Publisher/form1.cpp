/*
 * Builds the welcome window in code, two headings above a Start button, and leads on from it. The
 * one handler hides this screen and shows the stock register, which it gets from the house. The
 * house is held by reference and so must outlive the screen.
 */
#include "form1.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "form2.h"
#include "forms/controls.h"
#include "house.h"
#include "look.h"

namespace publisher {

using namespace deskset;

Form1::Form1(PublishingHouse& house) : Screen(house, QStringLiteral("Form1")), house_(house) {
  setCaption(kCaption);
  resize(twips(7755), twips(5655));

  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Welcome"), {});
  Label1->setWordWrap(false);
  Label1->setFont(sansFont(24));
  Label1->setAlignment(Qt::AlignCenter);
  // A label normally leaves its background unpainted; without this the Window colour set below
  // would not show.
  Label1->setAutoFillBackground(true);
  QPalette banner = Label1->palette();
  banner.setColor(QPalette::Window, colorFromCode(0x8000000Au));
  Label1->setPalette(banner);
  Label1->setMinimumSize(twips(3255), twips(735));

  Label2 = addLabel(QStringLiteral("Label2"), QStringLiteral("Tavrin Publishing House"), {});
  Label2->setWordWrap(false);
  Label2->setFont(sansFont(24));
  Label2->setAlignment(Qt::AlignCenter);

  Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Start"), {});
  Command1->setFont(sansFont(9.75, true));
  Command1->setFixedSize(twips(1455), twips(495));

  auto* layout = new QVBoxLayout(client());
  // The margins of a window, as the screen's own layout had them.
  const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this);
  layout->setContentsMargins(margin, margin, margin, margin);
  // The stretches share the spare height 2:2:1. Of 100 spare pixels, 40 go above the headings, 40
  // between them and the button, and 20 below.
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
  house_.form2()->show();
}

}  // namespace publisher
