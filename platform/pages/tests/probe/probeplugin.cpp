// A page library for tests of the page host as a separate program: a box
// whose text the program measures, handlers that throw, and one that asks.
#include <QObject>
#include <stdexcept>

#include "pageserver.h"

namespace probe {

using deskset::pages::Element;

class Probe : public deskset::pages::Document {
  Q_OBJECT
 public:
  explicit Probe(deskset::Dialogs& dialogs) : Document(dialogs, QStringLiteral("Probe"), 4000, 3000) {
    Text1 = addTextBox(QStringLiteral("Text1"), {0, 0, 3000, 300}, 0);
    Label1 = addLabel(QStringLiteral("Label1"), QString(), {0, 400, 3000, 300}, {});
    auto* measure = addButton(QStringLiteral("Command1"), QStringLiteral("Measure"), {0, 800, 1200, 400}, 1);
    auto* fault = addButton(QStringLiteral("Command2"), QStringLiteral("Fault"), {0, 1200, 1200, 400}, 2);
    auto* odd = addButton(QStringLiteral("Command3"), QStringLiteral("Odd fault"), {0, 1600, 1200, 400}, 3);
    // What reached the program: the text's length and its last character.
    connect(measure, &Element::clicked, this, [this] {
      const QString t = Text1->text();
      Label1->setText(QString::number(t.size()) + u' ' + (t.isEmpty() ? QString() : t.right(1)));
    });
    connect(fault, &Element::clicked, this, [this] {
      Label1->setText(QStringLiteral("before the fault"));
      throw std::runtime_error("probe: no such column Email");
    });
    connect(odd, &Element::clicked, this, [] { throw 42; });
  }
  void load() override { Label1->setText(QStringLiteral("loaded")); }

  Element *Text1, *Label1;
};

class ProbeLibrary : public QObject, public deskset::pages::PageLibrary {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID DesksetPageLibrary_iid)
  Q_INTERFACES(deskset::pages::PageLibrary)

 public:
  QList<deskset::pages::PageClass> pageClasses() const override {
    return {{QStringLiteral("Probe.vbd"), QStringLiteral("Probes"),
             [](deskset::Dialogs& dialogs) { return std::make_unique<Probe>(dialogs); }}};
  }
};

}  // namespace probe

#include "probeplugin.moc"
