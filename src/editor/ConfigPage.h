#pragma once
#include "editor/FieldBinding.h"
#include "platform/MessageCodes.h"

#include <QString>

#include <cstdint>

#include <functional>
#include <memory>

class QLabel;
class QObject;
class QWidget;

namespace editor {

// What a page reads of the program around it. The main window fills it; tests
// script it.
struct PageContext {
    std::function<bool(int right)> hasRight = [](int) { return true; };
    // Bit 0 of the panel format flags: the 1B/1C layout.
    std::function<bool()> extendedLayout = [] { return true; };
    // The version dialog's choice: 0 1A, 1 1B, 2 1C.
    std::function<int()> dataVersionItem = [] { return 2; };
    std::function<int()> zoneGroupCount = [] { return 20; };
    std::function<QString(int number)> messageText = [](int) { return QString(); };
    std::function<int(const QString& text, const QString& caption, int type)> showMessage =
        [](const QString&, const QString&, int) { return msgbox::Answer::Ok; };
    // Enter in a code box: stores the active page, as the focus leaving it
    // for the Start button would, then acts as that button.
    std::function<void()> startFromCodeBox = [] {};
    // The time-zone selector (title, mask in and out); true on OK, the mask
    // then changed. Without one a mask button changes nothing.
    std::function<bool(const QString& title, std::uint8_t& mask)> EditMask =
        [](const QString&, std::uint8_t&) { return false; };
};

// The content of one configuration tab: its controls, built into the tab
// sheet it is given, with the tab's show and store step. A page reads its
// current record index through the pointer it is given; the navigation owns
// the index.
//
// Adding a page: build the controls into the sheet with their object names
// (PageWidgets.h), declare the bound fields as a constexpr FieldBinding
// table, make a BindingSet over the sheet, and let Show call markShown() and
// the set's show, and Store check showsCurrentRecord() and mayStore() before
// the set's store. Hand-write only what a table row cannot say (ZonesPage and
// UsersPage show the usual special cases). Then TMainForm::InstallPages hands
// the page to ConfigNotebook::setPage.
class ConfigPage {
public:
    virtual ~ConfigPage() = default;

    virtual void Show() = 0;
    // Controls to the section's current copy. Checks the store permission itself.
    virtual void Store() = 0;
    // The Default button's restore of the shown record (no show).
    virtual void RestoreDefaults() = 0;
    // The record panel and the description edit (null on pages without).
    virtual QLabel* RecordPanel() const { return nullptr; }
    virtual QWidget* DescriptionEdit() const { return nullptr; }
    // The page's share of the panel-model visibility.
    virtual void ApplyLayout(bool /*extended*/) {}
    // Entering the tab, after its show step: what the layout alone decides
    // there, whatever the show step let the operator's rights show.
    virtual void Entered(bool /*extended*/) {}

protected:
    ConfigPage(const PageContext& context, int* index)
        : ctx_(context)
        , index_(index)
    {
    }
    int index() const { return index_ ? *index_ : 0; }
    // A store writes the controls into the record they show: none before the
    // first show, and none when the index moved without a show.
    void markShown()
    {
        shownIndex_ = index();
        reportedControl_ = nullptr;
    }
    bool showsCurrentRecord() const { return shownIndex_ >= 0 && shownIndex_ == index(); }

    // Right 18; without it the store changes nothing and, unless silent,
    // shows "Update Denied".
    bool mayStore(bool silent) const;
    // Shows the message of a control that refused its entry, naming the
    // field by its caption. One bad entry gives one message: leaving the
    // field and then storing the page (or storing twice) reports it once,
    // until its text changes or the page is shown again.
    void reportEntryProblem(const std::optional<EntryProblem>& problem) const;
    // Reports the entry fields' own errors when they are left.
    void reportEntryErrorsOf(QObject* owner, QWidget* root) const;
    void reportBadCode() const;

    const PageContext& ctx_;
    int* index_;
    int shownIndex_ = -1;

private:
    mutable const QWidget* reportedControl_ = nullptr;
    mutable QString reportedText_;
};

// "Caption: value out of range", the message of a refused entry.
QString entryProblemText(const EntryProblem& problem);

} // namespace editor

namespace editor {
// The message for a code box holding something other than hexadecimal digits.
QString badCodeText();
} // namespace editor
