/*
 * A base for dialogs whose caption and hints are translatable. A hidden Form label carries the
 * caption, which becomes the window title at each showing, and done stores the texts before
 * closing. Next to it sit helpers the dialogs share: taking the main window's colour, centring on
 * the owner and building a centred button row.
 */
#include "app/TranslatableDialog.h"

#include <QHBoxLayout>

#include "app/FormServices.h"
#include "app/TextStates.h"
#include "app/WindowPosition.h"

#include <QApplication>
#include <QScreen>
#include <QLabel>
#include <QMouseEvent>

namespace app {

TranslatableDialog::TranslatableDialog(const QString& caption, QString captionSection, QString hintSection,
                                       QString positionSection, QWidget* parent)
    : QDialog(parent)
    , Form(new QLabel(caption, this))
    , captionSection_(std::move(captionSection))
    , hintSection_(std::move(hintSection))
    , positionSection_(std::move(positionSection))
{
    // Registered once, under the sections given, before any showing.
    joinTranslation(this, captionSection_, hintSection_);
    keepWindowPosition(this, positionSection_);
    Form->setObjectName(QStringLiteral("Form"));
    // Never shown or enabled; it only carries the caption's text.
    Form->setVisible(false);
    Form->setEnabled(false);
    setWindowTitle(caption);
}

void TranslatableDialog::showEvent(QShowEvent* event)
{
    // Set before FormShow, so a subclass's FormShow can still replace the title.
    setWindowTitle(Form->text());
    FormShow();
    QDialog::showEvent(event);
}

void TranslatableDialog::done(int result)
{
    // While a translation is pending, the possibly edited title is copied into Form and then saved
    // with the hints.
    if (formServices().translationPending()) {
        Form->setText(windowTitle());
        formServices().saveTextState(this, captionSection_, hintSection_);
    } else {
        // Shown to a translator, the dialog keeps what it shows.
        formServices().saveActiveTextStates(this);
    }
    QDialog::done(result);
}

void TranslatableDialog::reject()
{
    // Escape and the close button also pass through done, so the texts are saved on every close.
    done(ResultCancel);
}

void TranslatableDialog::saveCaptionState()
{
    formServices().saveTextState(this, captionSection_, QString());
}

void takeMainWindowColour(QWidget* window)
{
    const QColor colour = formServices().mainWindowColor();
    // An invalid colour leaves the palette untouched.
    if (!colour.isValid())
        return;
    QPalette p = window->palette();
    p.setColor(QPalette::Window, colour);
    window->setPalette(p);
}

void centreOnOwner(QWidget* window)
{
    if (placedFromStore(window))
        return; // where the operator last put it

    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QRect area;
    // A visible owner's frame is used first, then the window's screen; with neither, the window is
    // not moved.
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* screen = window->screen())
        area = screen->availableGeometry();
    if (!area.isValid())
        return;
    QRect frame = window->frameGeometry();
    // The frame includes the window's decorations. For example, a 400 × 300 frame over a 1920 ×
    // 1080 area lands with its top-left near (760, 390).
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

QHBoxLayout* centredButtonRow(QWidget* button)
{
    auto* row = new QHBoxLayout;
    // The stretches on both sides keep the button centred as the row widens.
    row->addStretch();
    row->addWidget(button);
    row->addStretch();
    return row;
}

} // namespace app
