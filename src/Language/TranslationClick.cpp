#include "Language/TranslationClick.h"

#include "Language/LanguageHost.h"
#include "Language/TfrmLanguage.h"
#include "app/TextStates.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// The window a control belongs to; a menu belongs to the window it drops from.
QWidget* ownerWindow(QWidget* w)
{
    QWidget* win = w->window();
    while (qobject_cast<QMenu*>(win) && win->parentWidget())
        win = win->parentWidget()->window();
    return win;
}

// The control the press is for: the menu item under the mouse, or the named
// control that holds the pressed part (a table's viewport, a field's inner edit).
QObject* pressedControl(QWidget* w, const QPoint& pos)
{
    if (auto* bar = qobject_cast<QMenuBar*>(w))
        return bar->actionAt(pos);
    if (auto* menu = qobject_cast<QMenu*>(w))
        return menu->actionAt(pos);
    // A tab stands for its page.
    if (auto* bar = qobject_cast<QTabBar*>(w))
        if (auto* tabs = qobject_cast<QTabWidget*>(bar->parentWidget()); tabs && bar->tabAt(pos) >= 0)
            return tabs->widget(bar->tabAt(pos));
    for (QWidget* c = w; c; c = c->isWindow() ? nullptr : c->parentWidget())
        if (!c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_")))
            return c;
    return nullptr;
}

class TranslationClickFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        language::LanguageHost* host = language::currentHost();
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType() || !host)
            return false;
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::RightButton || !(me->modifiers() & Qt::ShiftModifier))
            return false;
        auto* w = static_cast<QWidget*>(watched);
        QWidget* window = ownerWindow(w);
        if (!app::text_states::joined(window) || !host->translatorLoggedIn())
            return false;
        QPointer<QObject> control(pressedControl(w, me->position().toPoint()));
        if (!control)
            return false;
        // The editor opens once the press is over and any menu is closed.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QPointer<QWidget> owner(window);
        QTimer::singleShot(0, frmLanguage, [control, owner] {
            if (control && frmLanguage)
                frmLanguage->EditControlText(control, owner);
        });
        return true;
    }
};

} // namespace

void InstallTranslationClick(QObject* owner)
{
    qApp->installEventFilter(new TranslationClickFilter(owner));
}
