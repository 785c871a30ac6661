#pragma once
// How a control learns the form it is on: the container that loads a form
// names it by this property of the form's top widget (a program that places
// the control itself may set it on the control). A control keeps its
// per-form settings, such as a password, under that name.
#include <QObject>
#include <QString>
#include <QVariant>

namespace deskset::container {

inline constexpr char kFormNameProperty[] = "formName";

// The name on the object or on the nearest object above it that carries one;
// empty when none does.
inline QString formNameOf(const QObject* object) {
  for (; object; object = object->parent()) {
    const QString name = object->property(kFormNameProperty).toString();
    if (!name.isEmpty()) return name;
  }
  return {};
}

}  // namespace deskset::container
