#pragma once
// A press belongs to the window it began on. When the first click of a
// double-click brings up a window where the clicked one was (the next screen,
// a box), the second click lands on it; it presses nothing there, so a child
// who double-clicks the tick does not also answer the next question unseen.
namespace deskset::forms {

// Watches the application's windows from now on; once per program.
void keepPressesToTheirWindows();

}  // namespace deskset::forms
