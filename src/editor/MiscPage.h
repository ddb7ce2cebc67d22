#pragma once
#include "editor/ConfigPage.h"

#include <QObject>

class QPlainTextEdit;
class QWidget;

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

    // Whether the VQ64X sub-tab is shown on a 1A layout (the File menu's
    // "Translation Override" is checked).
    std::function<bool()> translationOverride = [] { return false; };
    // Set when the notes were edited.
    std::function<void()> setConfigModified = [] {};

    PageNotebook* MiscPages;
    // The boxes of offsets 34 to 49: PanelX for the 1A layout, Panel64X for 1B/1C.
    QWidget *PanelX, *Panel64X;
    QWidget* TabMiscVQ64X;
    QPlainTextEdit* Memo;

private:
    std::unique_ptr<BindingSet> fields_, panel1A_, panel1BC_, expander_;
    // The panel of boxes the last show filled: the store writes from it.
    BindingSet* shownPanel_ = nullptr;
    bool shownExpander_ = false;
};

} // namespace editor
