/*
 * Coordinates the main notebook of configuration tabs with their pages. Each ConfigTab entry links
 * a sheet, a record-index pointer, a record count and a page. Leaving a tab, or moving the focus
 * out of its controls, stores that page. Entering a tab, or using Previous, Next, Jump or Default,
 * clamps the index and shows the page again. Message boxes raised by pages pass through a wrapper
 * that defers them while a focus-leaving store runs or a mouse button is held, drops duplicates,
 * and shows them once the press is released.
 */
#include "editor/ConfigNotebook.h"

#include "config/model/SectionRegistry.h"
#include "editor/FocusTracker.h"
#include "editor/PageNotebook.h"
#include "operators/Rights.h"
#include "platform/MessageCodes.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

#include <algorithm>

// When either flag is set, the next PageChange skips highlighting the entered tab. PageChange then
// clears both.
unsigned char PageChangeFromLoad = 0;
unsigned char PageChangeFromRead = 0;

namespace editor {

namespace {
// The Times, Dialer and Misc tabs have no Previous or Next.
bool hasNavigation(int tab)
{
    return tab != TabTimesIndex && tab != TabDialerIndex && tab != TabMiscIndex;
}
} // namespace

ConfigNotebook::ConfigNotebook(Frame frame, PageContext& context)
    : QObject(frame.notebook)
    , frame_(std::move(frame))
    , ctx_(context)
{
    frame_.notebook->Changing = [this](int from, int) { return PageChanging(from); };
    connect(frame_.notebook, &PageNotebook::pageChanged, this, [this] { PageChange(); });
    // Focus leaving the active tab's controls stores that tab (the tab's exit event).
    focus_ = new FocusTracker(frame_.notebook, this, [this](int notebookIndex) {
        const int tab = configTabAt(notebookIndex);
        if (tab >= 0 && tab == activeTab())
            storeOnFocusLeaving(tab);
    });
    // Every box of the pages passes here: a box that a later store showed
    // again is not shown a second time from the deferred ones.
    showBox_ = std::move(ctx_.showMessage);
    ctx_.showMessage = [this](const QString& text, const QString& caption, int type) {
        const Box box{text, caption, type};
        // A box opened while a press is held takes that press from the button
        // it was meant for: it waits, like the boxes of the focus leaving.
        if (deferBoxes_ || QGuiApplication::mouseButtons() != Qt::NoButton) {
            // One press that leaves a field and its tab stores twice: one box.
            if (std::find(deferred_.begin(), deferred_.end(), box) != deferred_.end())
                return msgbox::Answer::Ok;
            // Only the first deferred box queues showDeferredBoxes, so that one queued call shows
            // the whole batch.
            if (deferred_.empty())
                QMetaObject::invokeMethod(this, &ConfigNotebook::showDeferredBoxes, Qt::QueuedConnection);
            deferred_.push_back(box);
            // The caller gets Ok at once, before the user has seen the box.
            return msgbox::Answer::Ok;
        }
        // A box shown directly removes any equal pending copy, so it does not appear again from
        // the deferred list.
        std::erase(deferred_, box);
        return showBox_(text, caption, type);
    };
}

void ConfigNotebook::storeOnFocusLeaving(int tab)
{
    // The flag covers only this store, so boxes the page raises while storing wait until the focus
    // change has finished.
    deferBoxes_ = true;
    StoreTab(tab);
    deferBoxes_ = false;
}

void ConfigNotebook::showDeferredBoxes()
{
    // A press that moved the focus is still held: the box waits for its
    // release, which completes the click.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        if (!awaitingRelease_) {
            awaitingRelease_ = true;
            // The filter is installed only once, however often this runs while the button is held.
            qApp->installEventFilter(this);
        }
        return;
    }
    // The list is emptied before any box opens. A box deferred while one is open therefore starts
    // a new queued batch.
    const std::vector<Box> boxes = std::exchange(deferred_, {});
    for (const Box& b : boxes)
        showBox_(b.text, b.caption, b.type);
}

ConfigNotebook::~ConfigNotebook() = default;

bool ConfigNotebook::eventFilter(QObject*, QEvent* event)
{
    if (awaitingRelease_ && event->type() == QEvent::MouseButtonRelease) {
        awaitingRelease_ = false;
        qApp->removeEventFilter(this);
        // Queued behind the release, and so behind the click it makes.
        QMetaObject::invokeMethod(this, &ConfigNotebook::showDeferredBoxes, Qt::QueuedConnection);
    }
    // Events are only observed, never consumed.
    return false;
}

void ConfigNotebook::setTab(ConfigTab tab, QWidget* sheet, int* index, int recordCount)
{
    tabs_[tab].sheet = sheet;
    tabs_[tab].index = index;
    // A negative count means the record count follows the context's zone group count.
    tabs_[tab].count = recordCount;
}

void ConfigNotebook::setPage(ConfigTab tab, std::unique_ptr<ConfigPage> page)
{
    tabs_[tab].page = std::move(page);
    if (QWidget* sheet = tabs_[tab].sheet)
        for (PageNotebook* sub : sheet->findChildren<PageNotebook*>())
            wireSubNotebook(sub);
}

void ConfigNotebook::wireSubNotebook(PageNotebook* sub)
{
    // A sub-notebook's tabs are groupings of one page: a change only moves the highlight.
    sub->Changing = [sub](int from, int) {
        sub->setHighlighted(from, false);
        return true;
    };
    connect(sub, &PageNotebook::pageChanged, sub, [sub](int i) { sub->setHighlighted(i, true); });
    // Each sub-notebook is also listed under every tab whose sheet contains it, so PageChange can
    // restore its highlight when that tab is entered.
    for (auto& e : tabs_)
        if (e.sheet && e.sheet->isAncestorOf(sub))
            e.subNotebooks.push_back(sub);
}

int ConfigNotebook::recordCount(ConfigTab tab) const
{
    const int c = tabs_[tab].count;
    return c < 0 ? ctx_.zoneGroupCount() : c;
}

int ConfigNotebook::configTabAt(int notebookIndex) const
{
    // A notebook index with no widget, or a sheet that no tab claims, gives -1.
    QWidget* w = frame_.notebook->widget(notebookIndex);
    for (int t = 0; t < ConfigTabCount; ++t)
        if (w && tabs_[t].sheet == w)
            return t;
    return -1;
}

int ConfigNotebook::activeTab() const { return configTabAt(frame_.notebook->currentIndex()); }

void ConfigNotebook::clampIndex(int tab)
{
    Entry& e = tabs_[tab];
    if (!e.index)
        return;
    // For example, 8 records with index 12 give 7. With no records, last is -1 and the index ends
    // at 0.
    const int last = recordCount(ConfigTab(tab)) - 1;
    if (*e.index > last)
        *e.index = last;
    if (*e.index < 0)
        *e.index = 0;
}

void ConfigNotebook::setPanelCaption(int tab)
{
    Entry& e = tabs_[tab];
    QLabel* panel = e.page ? e.page->RecordPanel() : nullptr;
    if (!panel || !e.index)
        return;
    // Areas are captioned by letter (index 1 gives B); every other tab uses its 1-based number.
    panel->setText(tab == TabAreasIndex ? QString(QChar('A' + *e.index)) : QString::number(*e.index + 1));
}

void ConfigNotebook::ShowTab(int tab)
{
    if (tab < 0 || tab >= ConfigTabCount || !tabs_[tab].page)
        return;
    clampIndex(tab);
    tabs_[tab].page->Show();
    // The description edit takes the focus only on the active tab, never on Zones or Audio, and
    // only when it is visible.
    if (tab == activeTab() && tab != TabZonesIndex && tab != TabAudioIndex)
        if (QWidget* d = tabs_[tab].page->DescriptionEdit())
            if (d->isVisible())
                d->setFocus();
}

void ConfigNotebook::StoreTab(int tab)
{
    // A store can show a box, which moves the focus: that is no second leaving.
    if (storing_ || tab < 0 || tab >= ConfigTabCount || !tabs_[tab].page)
        return;
    storing_ = true;
    clampIndex(tab);
    tabs_[tab].page->Store();
    storing_ = false;
}

void ConfigNotebook::ShowAllPages()
{
    // The notebook order is the order the pages are shown in.
    for (int t = 0; t < ConfigTabCount; ++t)
        ShowTab(t);
}

void ConfigNotebook::StoreActivePage() { StoreTab(activeTab()); }

void ConfigNotebook::DefaultAllRecords()
{
    // Every registered section is reinitialised with false, then all pages are shown again.
    for (int i = 0; i < SectionCount; ++i)
        SectionRegistry[i]->Initialise(false);
    ShowAllPages();
}

void ConfigNotebook::ApplyPanelModelVisibility()
{
    const bool extended = ctx_.extendedLayout();
    // The Audio tab appears only in the basic layout. Each page then adapts its own controls.
    if (QWidget* audio = tabs_[TabAudioIndex].sheet)
        frame_.notebook->setTabVisible(frame_.notebook->indexOf(audio), !extended);
    for (Entry& e : tabs_)
        if (e.page)
            e.page->ApplyLayout(extended);
    if (QWidget* w = frame_.notebook->window())
        w->update();
}

bool ConfigNotebook::PageChanging(int from)
{
    // A nonzero real-time mode vetoes the change and nothing is stored. Otherwise the tab being
    // left is unhighlighted and stored before the switch.
    if (frame_.realTimeMode && frame_.realTimeMode() != 0)
        return false;
    frame_.notebook->setHighlighted(from, false);
    StoreTab(configTabAt(from));
    return true;
}

void ConfigNotebook::PageChange()
{
    PageNotebook* nb = frame_.notebook;
    if (!PageChangeFromLoad && !PageChangeFromRead)
        nb->setHighlighted(nb->currentIndex(), true);
    PageChangeFromLoad = 0;
    PageChangeFromRead = 0;
    ApplyPanelModelVisibility();
    if (frame_.version)
        frame_.version->setEnabled(false);
    const int tab = activeTab();
    if (tab >= 0) {
        for (PageNotebook* sub : tabs_[tab].subNotebooks)
            sub->setHighlighted(sub->currentIndex(), true);
        // Sub-notebook highlights are restored before the page is shown and told it was entered.
        ShowTab(tab);
        if (ConfigPage* page = tabs_[tab].page.get())
            page->Entered(ctx_.extendedLayout());
    }
    // Previous and Next follow the tab entered.
    if (frame_.editingControlsChanged)
        frame_.editingControlsChanged();
}

bool ConfigNotebook::activeTabNavigates() const
{
    const int tab = activeTab();
    return tab < 0 || hasNavigation(tab);
}

void ConfigNotebook::step(int delta)
{
    const int tab = activeTab();
    if (tab < 0 || !tabs_[tab].index || !tabs_[tab].page)
        return;
    // The current record is stored before the index moves. Moving wraps: -1 from index 0 goes to
    // count - 1, and +1 from the last record goes to 0.
    StoreTab(tab);
    int& index = *tabs_[tab].index;
    const int count = recordCount(ConfigTab(tab));
    index += delta;
    if (index < 0)
        index = count - 1;
    if (index >= count)
        index = 0;
    setPanelCaption(tab);
    ShowTab(tab);
}

void ConfigNotebook::Previous() { step(-1); }
void ConfigNotebook::Next() { step(+1); }

void ConfigNotebook::Jump()
{
    const int tab = activeTab();
    if (tab < 0 || !tabs_[tab].index || !tabs_[tab].page || !frame_.askRecord)
        return;
    // Areas are chosen by a letter from A to D, other tabs by number; askRecord is told which is
    // expected. An empty or non-numeric answer reads as 0 and so picks record 1. "7" picks index 6
    // when the tab has at least 7 records.
    const bool letters = tab == TabAreasIndex;
    const std::optional<QString> answer = frame_.askRecord(!letters);
    if (!answer)
        return;
    int target = -1;
    if (letters) {
        const QString l = answer->trimmed().toUpper();
        if (l.size() == 1 && l[0] >= QLatin1Char('A') && l[0] <= QLatin1Char('D'))
            target = l[0].unicode() - 'A';
    } else {
        int n = answer->trimmed().toInt();
        if (n == 0)
            n = 1;
        // The installer is reached with Previous and Next only.
        const int last = tab == TabUsersIndex ? 100 : recordCount(ConfigTab(tab));
        if (n >= 1 && n <= last)
            target = n - 1;
    }
    // An answer that matches no record changes nothing, not even a store.
    if (target < 0)
        return;
    StoreTab(tab);
    *tabs_[tab].index = target;
    setPanelCaption(tab);
    ShowTab(tab);
}

void ConfigNotebook::Default()
{
    const int tab = activeTab();
    if (tab < 0 || !tabs_[tab].page)
        return;
    // Without the change-configuration right, a warning box is shown and no record is touched.
    if (!ctx_.hasRight(operators::ChangeConfiguration)) {
        ctx_.showMessage(ctx_.messageText(msgtext::UpdateDenied), ctx_.messageText(msgbox::Caption::Error),
                         msgbox::Buttons::Ok | msgbox::Icon::Warning);
        return;
    }
    clampIndex(tab);
    // Only the current record is restored, and it is then shown.
    tabs_[tab].page->RestoreDefaults();
    ShowTab(tab);
}

} // namespace editor
