#pragma once
// What a plain Qt program restores at every start after its first: the
// state it saved at its Exit, in its settings file (QSettings, INI format):
// each window's geometry and the text, hint and list items of each of its
// named widgets and the texts of its menus' commands. The bare program's
// peer of the program's language files and window positions.
#include <QList>
#include <QString>

class QWidget;

namespace startupbench {

// Sets the text of a widget that shows one (a button, a label, a group
// box); false for any other.
bool setWidgetText(QWidget* w, const QString& text);

// The windows are taken in the order given, which a restore keeps.
bool saveWindowState(const QList<QWidget*>& windows, const QString& path);
void restoreWindowState(const QList<QWidget*>& windows, const QString& path);

} // namespace startupbench
