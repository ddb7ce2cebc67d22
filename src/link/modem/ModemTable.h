#pragma once
// The table of named modem types (at most eight): the store entry
// "ModemParams" and the export file "ModemStrings.INI". No windows: the modem
// dialog edits a table through these operations.
#include "link/CommSettings.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace panellink {

// The texts are the bytes the store holds, in the code page of the language
// they were typed in, as the operators' texts are: the dialog converts them
// for the screen, so a language switch or a table from before loses nothing.
struct ModemEntry {
    static constexpr int FieldCount = 21; // 0 name, 1-16 strings, 17-20 time-outs
    std::array<QByteArray, FieldCount> fields;
    const QByteArray& name() const { return fields[0]; }
};

// The four time-outs of the modem dialog: dial, command, call-back, fax defeat.
using ModemTimeouts = std::array<QString, 4>;

// Why an import was refused: the line of the file (from 1) and what is wrong with it.
struct ModemImportRefusal {
    int line = 0;
    QString reason;
};

class ModemTable {
public:
    static constexpr int MaxEntries = 8;
    static constexpr int MaxEntryBytes = 64 * 1024;

    // The single entry defaultName ("Default") with the built-in strings and
    // the time-outs 120, 1, 5, 6, selected.
    static ModemTable defaults(const QString& defaultName);
    // The store entry's text; nullopt when it holds 20 lines or fewer. Only
    // whole 21-line entries are taken; the selection is kept inside the table.
    static std::optional<ModemTable> parse(const QByteArray& entry, const QString& defaultName);
    // Lines ended by CR LF, then one zero byte.
    QByteArray serialize() const;

    const std::vector<ModemEntry>& entries() const { return entries_; }
    int count() const { return static_cast<int>(entries_.size()); }
    int selected() const { return selected_; }
    void select(int index);
    int indexOf(const QByteArray& name) const;

    // Adds an entry, or overwrites the fields of the entry with that name;
    // false (nothing changed) when the table is full.
    bool add(const QByteArray& name, const ModemEntry& values);
    void replace(int index, const QByteArray& name, const ModemEntry& values);
    // The entries after it move up; the last one is selected (-1 when none is left).
    void remove(int index);

    QByteArray exportIni(const ModemTimeouts& timeouts) const;
    // Sections name entries (new ones while fewer than eight exist); keys set
    // the strings of the current entry and the dialog's time-outs. A file
    // with a text the store could not give back as read (a control character
    // in a name, a zero byte in a value) is refused whole: nothing changes.
    // An empty name of the first entry becomes defaultName ("Default"), so
    // that it reads back as taken; a later section without a name is an entry of its own.
    std::optional<ModemImportRefusal> importIni(const QByteArray& text, ModemTimeouts& timeouts,
                                                const QString& defaultName);

    // Fields 1 to 16 from the modem strings, and back, by the current code
    // page; widths as the modem component holds them.
    static void putStrings(ModemEntry& e, const ModemInfo& info);
    static void takeStrings(const ModemEntry& e, ModemInfo& info);
    static int fieldWidth(int field);

private:
    std::optional<ModemImportRefusal> importInto(const QByteArray& text, ModemTimeouts& timeouts,
                                                 const QString& defaultName);

    std::vector<ModemEntry> entries_;
    int selected_ = -1;
};

} // namespace panellink
