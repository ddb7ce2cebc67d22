/*
 * Builds a frameless splash window: a raised panel that holds a bold title line above a status
 * line, both centred and at least 360 pixels wide. Each time it is shown it applies the language
 * font and translates itself, then empties both lines for the start-up sequence to fill. It then
 * sizes itself to its content, centres on its owner and paints at once.
 */
#include "app/TSplashScreen.h"

#include "app/FormServices.h"
#include "app/TranslatableDialog.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int SplashFontKind = 9;
}

TSplashScreen::TSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , Panel(new QFrame(this))
    , SPText(new QLabel(QStringLiteral("Initializing - Please Wait"), Panel))
    , lblLoadState(new QLabel(QStringLiteral("Loading..."), Panel))
{
    setObjectName(QStringLiteral("SplashScreen"));
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel->setLineWidth(2);
    SPText->setObjectName(QStringLiteral("SPText"));
    lblLoadState->setObjectName(QStringLiteral("lblLoadState"));
    QFont title = SPText->font();
    title.setPointSize(14);
    title.setBold(true);
    SPText->setFont(title);
    for (QLabel* label : {SPText, lblLoadState}) {
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(360);
    }

    auto* inner = new QVBoxLayout(Panel);
    inner->setContentsMargins(24, 24, 24, 24);
    inner->addWidget(SPText);
    inner->addWidget(lblLoadState);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Panel);

    // The title starts empty; the literal given above exists only until this call.
    SPText->clear();
}

void TSplashScreen::showEvent(QShowEvent* event)
{
    app::FormServices& services = app::formServices();
    services.applyLanguageFont(SPText, SplashFontKind);
    services.translateWindow(this);
    // The start-up sequence fills both lines with translated messages.
    SPText->clear();
    lblLoadState->clear();
    // The window is sized before centring, so the centring uses its final size.
    adjustSize();
    app::centreOnOwner(this);
    QWidget::showEvent(event);
    // repaint() draws synchronously, so the splash appears even while start-up work keeps the
    // event loop busy.
    repaint();
}
