/*
 * Attaches a keeper object to a window. It restores the window's placement from the settings store
 * on each show, saves it on each hide the program makes, and records on the window whether the
 * latest show found a stored section.
 */
#include "app/WindowPosition.h"

#include "app/StateObjects.h"
#include "app/TDMod.h"

#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace app {
namespace {

const char* const PlacedProperty = "qmxPlacedFromStore";

// Parented to the window, so it is deleted with it and needs no other owner.
class WindowPositionKeeper : public QObject {
public:
    WindowPositionKeeper(QWidget* window, QString section, SettingsStore* store)
        : QObject(window), window_(window), section_(std::move(section)), store_(store)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        // Spontaneous hides come from the window system, such as minimising, and save nothing. The
        // filter always returns false, so the window still gets every event.
        if (event->type() == QEvent::Show)
            restore();
        else if (event->type() == QEvent::Hide && !event->spontaneous())
            save();
        return false;
    }

private:
    // Looked up at use: windows may be made before the data module.
    SettingsStore* store() const
    {
        if (store_)
            return store_;
        return DMod ? &DMod->PosFile : nullptr;
    }
    void restore()
    {
        SettingsStore* s = store();
        const bool stored = s && s->sectionExists(section_);
        if (stored)
            FormState(window_, s, section_).restore();
        // Set on every show, so a section that is missing now clears an earlier true.
        window_->setProperty(PlacedProperty, stored);
    }
    void save()
    {
        if (SettingsStore* s = store())
            FormState(window_, s, section_).save();
    }

    QPointer<QWidget> window_;
    QString section_;
    SettingsStore* store_;
};

} // namespace

void keepWindowPosition(QWidget* window, const QString& section, SettingsStore* store)
{
    if (window && !section.isEmpty())
        new WindowPositionKeeper(window, section, store);
}

bool placedFromStore(const QWidget* window)
{
    return window && window->property(PlacedProperty).toBool();
}

} // namespace app
