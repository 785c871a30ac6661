/*
 * Declares the plug-in object that Qt's form tools find through its interface ID. initialize()
 * sets the two flags that the other methods read, so it comes before createWidget().
 */
#pragma once
// Offers UserControl1 to Qt Designer's widget box and to QUiLoader.
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class UserControl1Plugin : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
  Q_INTERFACES(QDesignerCustomWidgetInterface)

 public:
  explicit UserControl1Plugin(QObject* parent = nullptr);

  QString name() const override;
  QString group() const override;
  QString toolTip() const override;
  QString whatsThis() const override;
  QString includeFile() const override;
  QIcon icon() const override;
  bool isContainer() const override;
  QWidget* createWidget(QWidget* parent) override;
  bool isInitialized() const override;
  void initialize(QDesignerFormEditorInterface* core) override;
  QString domXml() const override;

 private:
  // Set by initialize() and not cleared again.
  bool initialized_ = false;
  // Stays false under a form loader, which passes no editor.
  bool inDesigner_ = false;
};
