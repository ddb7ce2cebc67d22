#pragma once
#include "editor/ConfigPage.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QTabWidget;

// Set by the configuration load and by the link after an image read right
// before they call PageChange: the caller is not the notebook, so the tab
// highlight stays as it is.
extern unsigned char PageChangeFromLoad;
extern unsigned char PageChangeFromRead;

namespace editor {

class FocusTracker;
class PageNotebook;

// The configuration tabs of the main window's notebook, in notebook order.
enum ConfigTab : int {
    TabUsersIndex,
    TabAreasIndex,
    TabZonesIndex,
    TabZoneGroupsIndex,
    TabAccessGroupsIndex,
    TabOutputsIndex,
    TabKeypadsIndex,
    TabAudioIndex,
    TabScenariosIndex,
    TabTimezonesIndex,
    TabTimesIndex,
    TabNumbersIndex,
    TabDialerIndex,
    TabMiscIndex,
    ConfigTabCount,
};

// The page framework: when each tab is shown and stored, the record
// navigation (Previous, Next, the right-click jump), the Default button, the
// re-basing of defaults and the panel-model visibility. Each tab's content
// is a ConfigPage set with setPage; a tab without one takes part in nothing.
class ConfigNotebook : public QObject {
    Q_OBJECT
public:
    // What the framework drives on the main window.
    struct Frame {
        PageNotebook* notebook = nullptr;
        // After a tab change: the record navigation takes the state the new
        // tab gives it, where the window sets its editing controls.
        std::function<void()> editingControlsChanged;
        QPushButton* version = nullptr;
        // RealTimeMode of the link: a tab change is refused while it is not 0.
        std::function<int()> realTimeMode = [] { return 0; };
        // The value dialog: the text entered (a number, or on Areas a letter),
        // nothing when it was not closed with OK.
        std::function<std::optional<QString>(bool numbers)> askRecord;
    };

    ConfigNotebook(Frame frame, PageContext& context);
    ~ConfigNotebook() override;

    // The tab sheet, its record index (null on Times, Dialler, Miscellaneous)
    // and its record count (-1: the count of the section, or ZoneGroupCount).
    void setTab(ConfigTab tab, QWidget* sheet, int* index, int recordCount);
    void setPage(ConfigTab tab, std::unique_ptr<ConfigPage> page);
    ConfigPage* page(ConfigTab tab) const { return tabs_[tab].page.get(); }
    int recordCount(ConfigTab tab) const;
    // The configuration tab at a notebook position; -1 for Events and others.
    int configTabAt(int notebookIndex) const;
    int activeTab() const;
    // Previous and Next step the active tab's records (Events: they do nothing).
    bool activeTabNavigates() const;

    // ---- the operations other parts call
    void ShowAllPages();
    void StoreActivePage();
    void DefaultAllRecords();
    void ApplyPanelModelVisibility();
    void ShowTab(int tab);
    void StoreTab(int tab);

    // ---- notebook events and buttons
    bool PageChanging(int from);
    void PageChange();
    void Previous();
    void Next();
    void Jump();
    void Default();

    // Replaces the value dialog of the right-click jump (tests script it).
    void setAskRecord(std::function<std::optional<QString>(bool numbers)> ask) { frame_.askRecord = std::move(ask); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QWidget* sheet = nullptr;
        int* index = nullptr;
        int count = 0; // -1: ZoneGroupCount
        std::unique_ptr<ConfigPage> page;
        std::vector<PageNotebook*> subNotebooks;
    };
    void step(int delta);
    void setPanelCaption(int tab);
    void clampIndex(int tab);
    void wireSubNotebook(PageNotebook* sub);
    // The store when the focus leaves a tab's controls. It runs at once, so
    // the command the operator reached for sees the tab stored; its boxes are
    // shown after that command, so the press that moved the focus is not lost.
    void storeOnFocusLeaving(int tab);
    void showDeferredBoxes();

    struct Box {
        QString text, caption;
        int type;
        bool operator==(const Box&) const = default;
    };

    Frame frame_;
    PageContext& ctx_;
    std::array<Entry, ConfigTabCount> tabs_;
    FocusTracker* focus_ = nullptr;
    bool storing_ = false;
    std::function<int(const QString&, const QString&, int)> showBox_;
    bool deferBoxes_ = false;
    bool awaitingRelease_ = false;
    std::vector<Box> deferred_;
};

} // namespace editor
