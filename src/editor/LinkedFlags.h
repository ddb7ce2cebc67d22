#pragma once
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class QCheckBox;
class QListWidget;
class QWidget;

namespace editor {

// Flags a page edits in records other than its own current one (an output's
// links in each area, a keypad's bits in each area): each flag is a check box
// or a check-list item whose byte is found when the page is shown or stored,
// since it depends on the current index. As with the binding tables, a store
// writes only the flags the operator changed since the show, so a flag edited
// on another tab in between is not overwritten by a stale control.
class LinkedFlags {
public:
    // Where the flag lives now; null when the record does not exist.
    using ByteAt = std::function<std::uint8_t*()>;

    // The whole byte: set (any value but 0) shows checked, stores 1 / 0.
    void addByte(QCheckBox* box, ByteAt byte);
    // Row `row` of a check list (found when used: the list's items may be
    // made anew, by a translation for one).
    void addByte(QListWidget* list, int row, ByteAt byte);
    // One bit of the byte; which bit may follow the current index too.
    void addBit(QCheckBox* box, ByteAt byte, std::function<int()> bit);

    void show();
    void store();
    bool edited() const;

private:
    struct Flag {
        std::function<bool()> checked;
        std::function<void(bool)> setChecked;
        ByteAt byte;
        std::function<int()> bit; // null: the whole byte
        bool shown = false;
    };
    std::vector<Flag> flags_;
};

// A check list (one checkable item per text), named for the language files.
QListWidget* makeCheckList(QWidget* parent, const char* name, const QStringList& items);
// Gives `to` the item texts of `from` (translated texts reach every copy).
void copyItemTexts(const QListWidget* from, QListWidget* to);

} // namespace editor
