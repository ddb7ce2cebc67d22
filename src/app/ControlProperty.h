#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// Reads and writes one property of a window's control by the key the state
// objects store it under: control name, a point, property name, such as
// "edtINIFile.Text", "FaxDefeat.Checked", "MsgList.Items", "btnStart.Hint".
// The control is the window itself or any object below it with that object
// name (widgets, menu actions, tab pages). Simple properties are texts; list
// properties ("Items", "Lines") are lists of texts.
namespace control_property {

bool isListProperty(const QString& key);

QObject* findControl(QObject* root, const QString& name);
// Visits root's descendants breadth first, nearest first, but not the
// controls of other windows (a dialog owned by this window has controls of
// its own that may share a name with ours). visit returns true to stop.
void forEachOwnControl(QObject* root, const std::function<bool(QObject*)>& visit);

std::optional<QString> readText(QObject* root, const QString& key);
bool writeText(QObject* root, const QString& key, const QString& value);
// Whether writeText would change nothing: the control already shows value
// as its caption (its design caption too, where it shows a run-time text)
// or hint. Such a write still costs: a tab's text lays out its bar again.
// False for every other property, which a write of the same text may still
// change (a line edit's cursor and undo history, a combo box's choice).
bool showsText(QObject* root, const QString& key, const QString& value);

// A text the program puts on a control at run time (a link's "Dial" on
// btnStart) is shown but is not the control's caption as the state objects
// and the translator's editor know it: that stays the design text, which a
// restore or a translator's edit changes.
void setRunTimeCaption(QObject* control, const QString& text);

std::optional<QStringList> readList(QObject* root, const QString& key);
bool writeList(QObject* root, const QString& key, const QStringList& items);
// Whether writeList would change nothing: the control holds these items
// already. False for a text edit, which takes its lines anew.
bool showsList(QObject* root, const QString& key, const QStringList& items);

// A value set on o with setProperty under a name no class declares, or an
// invalid value. Only o's own dynamic properties are looked at: a lookup by
// QObject::property first searches every class's declared properties.
QVariant dynamicProperty(const QObject* o, const char* name);

// Booleans are stored by name, as the state files always held them.
QString boolText(bool value);
bool parseBool(const QString& text, bool fallback);

} // namespace control_property
