/*
 * Keeps a registry of the windows joined to translation, each with up to two states: captions on
 * the language text store and hints on the hint store. joinTranslation builds states whose
 * property lists come from walking the window's named controls. joinPrintLabels builds a caption
 * state on the print-label store, and joinTextStates attaches states the window owns. An entry is
 * erased when its window is destroyed. A window with SavesOnClose is watched by one shared filter
 * that saves it on hide. The program-wide operations pick entries by role bits, and saveAll and
 * restoreAll hold the three language stores open for the whole walk.
 */
#include "app/TextStates.h"

#include "app/FormServices.h"
#include "app/SaveFailures.h"
#include "app/StateObjects.h"
#include "app/TDMod.h"
#include "app/TextStateProperties.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

namespace app {

namespace {

// One joined window. captions and hints are the states in use; ownCaptions and ownHints hold them
// only when the registry built them, and they are empty for states passed in through
// joinTextStates.
struct Entry {
    QObject* window = nullptr;
    ComponentState* captions = nullptr;
    ComponentState* hints = nullptr;
    std::unique_ptr<ComponentState> ownCaptions, ownHints;
    // TranslationRole bits; with 0 the window is reached only by the operations that visit every
    // entry.
    unsigned roles = 0;
};

// Saves a window's states when it is hidden, for windows that ask for it.
class CloseSaver : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A single function-local static; entries stay in join order, which every bulk operation follows.
class Registry {
public:
    std::vector<std::unique_ptr<Entry>> entries;
    // It is also the context of each destroyed connection, so those connections cannot outlive the
    // registry.
    CloseSaver closeSaver;

    Entry* find(QObject* window)
    {
        for (auto& e : entries)
            if (e->window == window)
                return e.get();
        return nullptr;
    }
    // The first join appends an entry; a later join of the same window returns that entry, so its
    // sections and roles are replaced rather than doubled.
    Entry& entryFor(QObject* window)
    {
        if (Entry* e = find(window))
            return *e;
        entries.push_back(std::make_unique<Entry>());
        Entry& e = *entries.back();
        e.window = window;
        // The captured pointer is only compared, never dereferenced, after the window is gone.
        QObject::connect(window, &QObject::destroyed, &closeSaver, [this, window] { forget(window); });
        return e;
    }
    void forget(QObject* window)
    {
        std::erase_if(entries, [window](const std::unique_ptr<Entry>& e) { return e->window == window; });
    }
    // Without SavesOnClose the filter is removed, so a rejoin can also turn the close save off.
    void setRoles(Entry& e, unsigned roles)
    {
        e.roles = roles;
        if (roles & SavesOnClose)
            e.window->installEventFilter(&closeSaver);
        else
            e.window->removeEventFilter(&closeSaver);
    }
};

Registry& registry()
{
    static Registry r;
    return r;
}

// 0 selects the language text store, 1 the hint store and any other value the print-label store;
// the result is null while DMod does not exist.
SettingsStore* store(int n)
{
    if (!DMod)
        return nullptr;
    return n == 0 ? &DMod->IniFile : n == 1 ? &DMod->IniFile1 : &DMod->IniFile2;
}

// An empty section gives no state, so joinTranslation(w, "X") leaves hints null. The property
// source runs at every use, so it picks up controls added after the join.
std::unique_ptr<ComponentState> walkedState(QObject* window, SettingsStore* store, const QString& section, bool hints)
{
    if (section.isEmpty())
        return nullptr;
    auto state = std::make_unique<ComponentState>(window, store, section);
    state->setPropertySource([window, hints] {
        return hints ? text_state::hintProperties(window) : text_state::captionProperties(window);
    });
    return state;
}

bool saveEntry(const Entry& e)
{
    // save() stands before &&, so the hint state is still saved after the caption state fails.
    bool written = true;
    if (e.captions)
        written = e.captions->save() && written;
    if (e.hints)
        written = e.hints->save() && written;
    return written;
}

bool CloseSaver::eventFilter(QObject* watched, QEvent* event)
{
    // Only a Hide of a top-level widget counts. While translations are pending, both states are
    // saved whatever their activity; otherwise only the active ones are. It returns false so the
    // hide goes on normally.
    if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
        if (formServices().translationPending()) {
            if (Entry* e = registry().find(watched))
                saveEntry(*e);
        } else {
            text_states::saveActive(watched);
        }
    }
    return false;
}

} // namespace

ComponentState* joinTranslation(QWidget* window, const QString& captionSection, const QString& hintSection,
                                unsigned roles)
{
    if (!window)
        return nullptr;
    Registry& r = registry();
    Entry& e = r.entryFor(window);
    // A matching section keeps the existing state. A state supplied through joinTextStates has no
    // own pointer, so it is always replaced here.
    const bool sameCaptions = e.ownCaptions && e.ownCaptions->section() == captionSection;
    const bool sameHints = e.ownHints && e.ownHints->section() == hintSection;
    if (!sameCaptions) {
        e.ownCaptions = walkedState(window, store(0), captionSection, false);
        e.captions = e.ownCaptions.get();
    }
    if (!sameHints) {
        e.ownHints = walkedState(window, store(1), hintSection, true);
        e.hints = e.ownHints.get();
    }
    r.setRoles(e, roles);
    return e.captions;
}

ComponentState* joinPrintLabels(QObject* owner, const QString& section)
{
    if (!owner)
        return nullptr;
    Registry& r = registry();
    Entry& e = r.entryFor(owner);
    if (!e.ownCaptions || e.ownCaptions->section() != section) {
        e.ownCaptions = std::make_unique<ComponentState>(owner, store(2), section);
        e.captions = e.ownCaptions.get();
    }
    // Print-label owners also take part in every bulk save, restore and activation.
    r.setRoles(e, AllRoles | PrintLabels);
    return e.captions;
}

void joinTextStates(QObject* window, ComponentState* captions, ComponentState* hints, unsigned roles)
{
    if (!window)
        return;
    Registry& r = registry();
    Entry& e = r.entryFor(window);
    // Drops the states built earlier; the registry does not own the ones passed in.
    e.ownCaptions.reset();
    e.ownHints.reset();
    e.captions = captions;
    e.hints = hints;
    r.setRoles(e, roles);
}

namespace text_states {

namespace {
constexpr unsigned EveryWindow = 0;

// Pointers are taken as QPointer, so a window destroyed during f reads as null and is skipped. The
// entry is looked up again because a rejoin may have replaced it. A window that joins during the
// walk is not visited.
template <typename F>
void forEach(unsigned role, F f)
{
    // A window's own save or restore may join or leave windows: walk a copy.
    std::vector<QPointer<QObject>> windows;
    for (auto& e : registry().entries)
        if ((e->roles & role) || role == EveryWindow)
            windows.emplace_back(e->window);
    for (const QPointer<QObject>& w : windows)
        if (w)
            if (Entry* e = registry().find(w))
                f(*e);
}
} // namespace

// Holds the three language stores open over a walk of all windows, so each
// file is read (and written) once rather than once per window.
struct StoresHeldOpen {
    StoresHeldOpen()
    {
        for (int i = 0; i < 3; ++i)
            if (SettingsStore* s = store(i))
                s->open();
    }
    ~StoresHeldOpen() { release(); }
    // Closes the stores; false when one of them could not write what it held.
    bool release()
    {
        bool written = true;
        // The released flag turns the destructor's call into a no-op after an explicit release, so
        // each flush failure is reported once.
        for (int i = 0; i < 3 && !released; ++i)
            if (SettingsStore* s = store(i)) {
                s->close();
                // Every store is flushed even after an earlier one failed.
                if (!s->flush()) {
                    reportFailedStoreSave(*s);
                    written = false;
                }
            }
        released = true;
        return written;
    }
    bool released = false;
};

bool saveAll()
{
    StoresHeldOpen held;
    bool written = true;
    forEach(SavedWithAll, [&written](Entry& e) { written = saveEntry(e) && written; });
    // release() runs before && so the stores are always closed; the result is false when any
    // window or any store failed.
    return held.release() && written;
}

bool anyLacksSection()
{
    bool lacks = false;
    // Once lacks is true, || stops querying, but the walk still visits every entry.
    forEach(SavedWithAll, [&lacks](Entry& e) {
        for (ComponentState* s : {e.captions, e.hints})
            lacks = lacks || (s && s->storeLacksSection());
    });
    return lacks;
}

void restoreAll()
{
    StoresHeldOpen held;
    forEach(RestoredWithAll, [](Entry& e) {
        if (e.captions)
            e.captions->restore();
        if (e.hints)
            e.hints->restore();
    });
}

void setAllActive(bool active)
{
    forEach(ActivatedWithAll, [active](Entry& e) {
        if (e.captions)
            e.captions->setActive(active);
        if (e.hints)
            e.hints->setActive(active);
    });
}

void restoreBuiltInAll()
{
    forEach(EveryWindow, [](Entry& e) {
        if (e.captions)
            e.captions->restoreBuiltIn();
        if (e.hints)
            e.hints->restoreBuiltIn();
    });
}

// Save failures are reported by the stores but not returned.
void savePrintLabels()
{
    forEach(PrintLabels, [](Entry& e) { saveEntry(e); });
}

bool save(QObject* window)
{
    Entry* e = registry().find(window);
    // A window that never joined counts as saved.
    return !e || saveEntry(*e);
}

void restore(QObject* window)
{
    if (Entry* e = registry().find(window)) {
        if (e->captions)
            e->captions->restore();
        if (e->hints)
            e->hints->restore();
    }
}

// The results of the individual saves are ignored.
void saveActive(QObject* window)
{
    if (Entry* e = registry().find(window))
        for (ComponentState* s : {e->captions, e->hints})
            if (s && s->active())
                s->save();
}

ComponentState* captions(QObject* window)
{
    Entry* e = registry().find(window);
    return e ? e->captions : nullptr;
}

ComponentState* hints(QObject* window)
{
    Entry* e = registry().find(window);
    return e ? e->hints : nullptr;
}

bool joined(QObject* window)
{
    return registry().find(window) != nullptr;
}

} // namespace text_states

} // namespace app
