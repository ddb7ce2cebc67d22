/*
 * Places dialogs through a single event filter on the application. On a dialog's first show, the
 * filter widens it to fit its title, keeps it inside the screen's work area and brings it in front
 * of its owner. On a later resize it keeps it inside the work area again. The static helpers can
 * also be called directly on any window.
 */
#include "app/DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>

namespace {
// The title bar's icon and its three buttons, about as wide as a window
// manager draws them.
constexpr int TitleDecorationWidth = 110;
} // namespace

// Only the first call creates the filter. It is parented to the application, so it lasts as long
// as the application does.
void DialogPlacement::install()
{
    static DialogPlacement* placement = nullptr;
    if (!placement) {
        placement = new DialogPlacement(qApp);
        qApp->installEventFilter(placement);
    }
}

int DialogPlacement::widthForTitle(const QWidget* window)
{
    QFont bold = window->font();
    bold.setBold(true);
    // Measures the title in bold and adds room for the title bar's icon and buttons.
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + TitleDecorationWidth;
}

void DialogPlacement::keepOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    const QSize decoration = frame.size() - window->size();
    if (frame.width() > area.width() || frame.height() > area.height()) {
        window->resize(std::min(window->width(), area.width() - decoration.width()),
                       std::min(window->height(), area.height() - decoration.height()));
        frame = window->frameGeometry();
    }
    QPoint topLeft = frame.topLeft();
    // For an area from x 0 to 1919 and a 300-wide frame at x 1800, x is clamped to 1620. The
    // window then moves by the difference, 180 to the left, from its current pos().
    topLeft.setX(std::clamp(topLeft.x(), area.left(), area.right() + 1 - frame.width()));
    topLeft.setY(std::clamp(topLeft.y(), area.top(), area.bottom() + 1 - frame.height()));
    if (topLeft != frame.topLeft())
        window->move(window->pos() + (topLeft - frame.topLeft()));
}

void DialogPlacement::centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(window->pos() + (frame.topLeft() - window->frameGeometry().topLeft()));
}

bool DialogPlacement::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Resize)
        return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow())
        return false;
    if (type == QEvent::Show) {
        const int titleWidth = widthForTitle(dialog);
        if (dialog->width() < titleWidth && dialog->maximumWidth() >= titleWidth)
            dialog->resize(titleWidth, dialog->height());
        keepOnScreen(dialog);
        if (dialog->parentWidget()) {
            // In front of its owner, also with no window manager to stack it.
            dialog->raise();
            if (dialog->isModal() || dialog->windowModality() != Qt::NonModal)
                dialog->activateWindow();
        }
    } else if (dialog->isVisible()) {
        keepOnScreen(dialog); // it grew
    }
    // Always false, so every event still reaches the dialog.
    return false;
}
