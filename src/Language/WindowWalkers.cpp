/*
 * Applies stored captions or hints to a window's controls. It walks the child widgets and looks up
 * each named child in an INI file, under the section named after that child's container. Group
 * boxes and plain panels are entered recursively, each serving as the section for its own
 * children. Tab widgets give only their pages' hints. TranslateCaptions and TranslateHints share
 * one walk and differ only in what they set.
 */
#include "Language/WindowWalkers.h"

#include "platform/IniFile.h"
#include "platform/WaitUntil.h"

#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// A container the walkers enter as they would a panel: a plain widget or frame.
bool isPanel(QWidget* w)
{
    // Matches exact types only, so subclasses of QWidget or QFrame, other than the group boxes
    // handled separately, are not entered.
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject;
}

enum class Walk { Captions, Hints };

void walk(QWidget* container, const platform::IniFile& file, Walk kind)
{
    // The container's name is the section: a panel named pnlTop is read from [pnlTop], with each
    // child's name as the key.
    const QString section = container->objectName();
    const QObjectList children = container->children();
    for (QObject* child : children) {
        auto* x = qobject_cast<QWidget*>(child);
        // Unnamed children and separate windows are skipped.
        if (!x || x->objectName().isEmpty() || x->isWindow())
            continue;
        const QString value = file.readString(section, x->objectName());
        // An empty value leaves the control's text as it is.
        if (!value.isEmpty()) {
            if (kind == Walk::Hints) {
                x->setToolTip(value);
            } else if (auto* b = qobject_cast<QAbstractButton*>(x)) {
                // Among buttons, only push and tool buttons get captions; check and radio buttons
                // keep theirs.
                if (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b))
                    b->setText(value);
            } else if (auto* l = qobject_cast<QLabel*>(x)) {
                l->setText(value);
            } else if (auto* e = qobject_cast<QLineEdit*>(x)) {
                e->setText(value);
            } else if (auto* g = qobject_cast<QGroupBox*>(x)) {
                g->setTitle(value);
            }
        }
        if (qobject_cast<QGroupBox*>(x) || isPanel(x)) {
            walk(x, file, kind);
        } else if (auto* tabs = qobject_cast<QTabWidget*>(x); tabs && kind == Walk::Hints) {
            // The tab sheets take their hints; their own controls are no walker's.
            for (int i = 0; i < tabs->count(); ++i) {
                QWidget* page = tabs->widget(i);
                // Pages are looked up under the tab widget's name, but a page without a name is
                // skipped.
                const QString hint = file.readString(tabs->objectName(), page->objectName());
                if (!page->objectName().isEmpty() && !hint.isEmpty())
                    page->setToolTip(hint);
            }
        }
        // Lets pending events run after each child.
        platform::dispatchPending();
    }
}

} // namespace

void TranslateCaptions(QWidget* container, const platform::IniFile& file)
{
    // A null container does nothing.
    if (container)
        walk(container, file, Walk::Captions);
}

void TranslateHints(QWidget* container, const platform::IniFile& file)
{
    if (container)
        walk(container, file, Walk::Hints);
}
