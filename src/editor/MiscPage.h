#pragma once
#include "editor/ConfigPage.h"

#include <QObject>

#include <vector>

class QPlainTextEdit;
class QWidget;

// Set by any change the operator makes to the daylight-saving fields or the
// system options; cleared by New, by the start of a panel read and by the
// daylight-saving exit check.
extern unsigned char DstEdited;

namespace editor {

class PageNotebook;

// The Miscellaneous tab: the single miscellaneous record and the notes.
class MiscPage : public QObject, public ConfigPage {
    Q_OBJECT
public:
    MiscPage(QWidget* sheet, const PageContext& context);

    void Show() override;  // ShowMiscPage
    void Store() override; // StoreMiscPage
    void RestoreDefaults() override;
    void ApplyLayout(bool extended) override;
    void Entered(bool extended) override;

    // Whether the VQ64X sub-tab is shown on a 1A layout (the File menu's
    // "Translation Override" is checked).
    std::function<bool()> translationOverride = [] { return false; };
    // Set when the notes were edited.
    std::function<void()> setConfigModified = [] {};
    // The data version the panel reported in the current or last session; 0 none yet.
    std::function<int()> panelDataVersion = [] { return 0; };

    // Leaving the daylight-saving groups or the system options: a 1A or 1B
    // panel learns the new settings only from a Sync Clock, so say so once.
    void GroupBox58Exit();

    PageNotebook* PageControl9;
    // The boxes of offsets 34 to 49: PanelX for the 1A layout, Panel64X for 1B/1C.
    QWidget *PanelX, *Panel64X;
    QWidget* TabMiscVQ64X;
    QPlainTextEdit* Memo;

private:
    std::unique_ptr<BindingSet> fields_, panel1A_, panel1BC_, expander_;
    // The panel of boxes the last show filled: the store writes from it.
    BindingSet* shownPanel_ = nullptr;
    bool shownExpander_ = false;
    std::vector<QWidget*> dstGroups_;
    std::vector<QWidget*> paWidgets_; // grpMiscPA1, grpMiscPA2 and what they frame
};

} // namespace editor
