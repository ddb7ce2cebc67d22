#pragma once
class QLabel;

namespace app {

// Makes a label wide and tall enough for its whole text: one line when it
// fits within maxWidth, else wrapped at maxWidth with the height that needs.
// The dialog's layout then grows the dialog around it.
void fitLabelToText(QLabel* label, int maxWidth);

} // namespace app
