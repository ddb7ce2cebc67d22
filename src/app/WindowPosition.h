#pragma once
#include <QString>

class QWidget;
class SettingsStore;

namespace app {

// Keeps a window's placement and state in the window-position file
// ("QMX64.POS") under the given section: restored each time the window is
// shown, saved each time it is hidden. A window joins with this one call;
// store names another file (the few windows kept in "QMX64.XXX").
void keepWindowPosition(QWidget* window, const QString& section, SettingsStore* store = nullptr);

// Whether the window's latest show took a stored placement; a dialog that
// centres itself leaves such a window where the operator put it.
bool placedFromStore(const QWidget* window);

} // namespace app
