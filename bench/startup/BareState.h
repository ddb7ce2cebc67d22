#pragma once
// What the bare program restores at every start after its first: the state
// it saved at its Exit, in its settings file (QSettings, INI format). A
// plain Qt program keeps each window's geometry there (its texts come from
// its translation); the older peer of the program's language files kept
// the text, hint and list items of each named widget and the texts of its
// menus' commands there too.
#include <QList>
#include <QString>

class QWidget;

namespace startupbench {

// Whether a widget shows a text (a button, a label, a group box); sets it.
bool showsText(const QWidget* w);
bool setWidgetText(QWidget* w, const QString& text);

enum StateKind { GeometryOnly, GeometryAndTexts };

// The windows are taken in the order given, which a restore keeps.
bool saveWindowState(const QList<QWidget*>& windows, const QString& path, StateKind kind);
void restoreWindowState(const QList<QWidget*>& windows, const QString& path, StateKind kind);

} // namespace startupbench
