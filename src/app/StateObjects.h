#pragma once
#include "app/SettingsStore.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

// A state object binds part of a window's state to one section of one
// settings store. Active objects restore when their window is created and
// save when it closes; inactive ones only when asked. An active object that
// never restored does not save, so it never overwrites a file it did not read.
class StateObject {
public:
    StateObject(SettingsStore* store, QString section);
    virtual ~StateObject() = default;
    StateObject(const StateObject&) = delete;
    StateObject& operator=(const StateObject&) = delete;

    SettingsStore* store() const { return store_; }
    void setStore(SettingsStore* store) { store_ = store; }
    QString section() const { return section_; }
    bool active() const { return active_; }
    void setActive(bool active) { active_ = active; }
    bool restored() const { return restored_; }

    // False when the store refused the write; the failure has been told
    // (once for all the saves of one file that fail alike).
    bool save();
    void restore();
    // Puts back what the object held before a restore first changed it (the
    // built-in texts of a window), so a new language starts from them, not
    // from the last one.
    virtual void restoreBuiltIn() {}

protected:
    virtual void saveTo(platform::IniFile& ini) = 0;
    virtual void restoreFrom(const platform::IniFile& ini) = 0;
    // After a save: whether what saveTo wrote reached the file.
    virtual void saveEnded(bool /*written*/) {}

private:
    SettingsStore* store_;
    QString section_;
    bool active_ = false;
    bool restored_ = false;
};

// Captions, hints or settings: a named list of control properties of one
// window ("edtINIFile.Text", "MsgList.Items"). A simple property is a key of
// the section; a list property is a section of its own, named section + "."
// + key, with "Count" and "Item0".. keys. Properties that are no control's
// can be bound to code with bindText/bindList.
//
// A save writes only what differs from what this object last read from or
// wrote to its file, and what the file lacks, each where it stands in the
// file: two windows that keep the same section (a dialog made for one use
// beside the one made at start-up) do not undo each other's edits, and a
// translator's file changes only where they changed it.
class ComponentState : public StateObject {
public:
    ComponentState(QObject* owner, SettingsStore* store, QString section, QStringList properties = {});

    QStringList storedProperties() const;
    void setStoredProperties(const QStringList& properties) { properties_ = properties; }
    void addStoredProperty(const QString& key);
    // Asks source for the properties at every save and restore (and keeps the
    // bound ones), for windows whose controls change after they were joined.
    void setPropertySource(std::function<QStringList()> source) { source_ = std::move(source); }

    void restoreBuiltIn() override;
    // Whether a save would write a section that the file lacks (a start cut
    // short); a file that is not there or could not be read whole is left
    // alone and lacks nothing.
    bool storeLacksSection();

    // A restore calls set only with what get does not give already.
    void bindText(const QString& key, std::function<QString()> get, std::function<void(const QString&)> set);
    void bindList(const QString& key, std::function<QStringList()> get, std::function<void(const QStringList&)> set);

    // Upper bound of a stored list's "Count"; a larger count is damage.
    static constexpr int MaxListCount = 100000;

protected:
    void saveTo(platform::IniFile& ini) override;
    void restoreFrom(const platform::IniFile& ini) override;
    void saveEnded(bool written) override;

private:
    // One property's value: a text, or a list for list properties.
    struct Value {
        bool isList = false;
        QString text;
        QStringList list;
        bool operator==(const Value&) const = default;
    };
    // Once, before the first restore that finds anything to restore: until
    // then the controls still show their built-in values, and a start with
    // no translation reads none of them. shown[i]: the control of keys[i]
    // shows stored[i], what the file holds, which is then what it has.
    void captureBuiltIn(const QStringList& keys, const QList<std::optional<Value>>& stored, const QList<bool>& shown);
    bool isList(const QString& key) const;
    // The control a key names; through the index within an IndexScope.
    QObject* control(const QString& key) const;
    void buildIndex() const;
    // Within it, names are looked up in one index of the window's controls,
    // built at the first lookup: a restore that finds nothing to restore
    // does not walk the window.
    struct IndexScope {
        explicit IndexScope(ComponentState& s) : state(s) { state.indexing_ = true; }
        ~IndexScope()
        {
            state.indexing_ = false;
            state.index_.clear();
        }
        ComponentState& state;
    };
    bool indexing_ = false;
    // By views into the controls' own names, which none changes within a scope.
    mutable QHash<QStringView, QObject*> index_;
    // Whether the store holds anything of this object: its section or one of its lists.
    bool storeHoldsAny(const platform::IniFile& ini) const;
    std::optional<Value> read(const QString& key) const;
    void write(const QString& key, const Value& value);
    // What the file holds of a property, when it holds it as a restore takes it.
    // own: the object's section of ini.
    std::optional<Value> storedValue(const platform::IniFile& ini, const platform::IniFile::SectionLookup& own,
                                     const QString& key) const;
    // Whether the control shows value already, so that writing it would change nothing.
    bool shows(const QString& key, const Value& value) const;

    struct Binding {
        QString key;
        std::function<QString()> getText;
        std::function<void(const QString&)> setText;
        std::function<QStringList()> getList;
        std::function<void(const QStringList&)> setList;
    };
    const Binding* binding(const QString& key) const;

    QPointer<QObject> owner_;
    QStringList properties_;
    std::function<QStringList()> source_;
    QList<Binding> bindings_;
    QList<QPair<QString, Value>> builtIn_;
    bool builtInCaptured_ = false;
    QHash<QString, Value> restored_; // what the last restore from a file left on show
    // What the file holds of each property, as far as this object knows:
    // read by the last restore or written by the last save that succeeded.
    QHash<QString, Value> inFile_;
    QString inFileName_; // the file inFile_ is of
    quint64 inFileRevision_ = 0; // of the store when the last restore read it
    QSet<QString> lookedFor_;    // the keys that restore looked for
    QHash<QString, Value> written_; // by the save under way
    Value fileValue(const platform::IniFile& ini, const QString& key, bool isList) const;
    static void writeList(platform::IniFile& ini, const QString& section, const QStringList& items);
};

// The placement of one window: "Flags", "ShowCmd" (1 normal, 2 minimised,
// 3 maximised), "NormalPos" (left,top,right,bottom), "PixelsPerInch", "Color".
class FormState : public StateObject {
public:
    FormState(QWidget* window, SettingsStore* store, QString section);

protected:
    void saveTo(platform::IniFile& ini) override;
    void restoreFrom(const platform::IniFile& ini) override;

private:
    QPointer<QWidget> window_;
};
