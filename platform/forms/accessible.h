#pragma once
// What assistive tools (screen readers, switch devices) see of the runtime's
// own controls: a command button, and a picture, which is a button when it
// is pressable. Their press actions go through the controls' press paths.
namespace deskset::forms {

// Makes the interfaces known to Qt; once per program, before the first is asked for.
void installAccessibility();

}  // namespace deskset::forms
