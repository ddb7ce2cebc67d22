/*
 * Provides the shared live-view context, made once with the built-in event-text lists as log
 * templates until the main window replaces them. Helpers read the link state, operator rights and
 * message texts through it. LiveView itself owns the two activity lights and Done, builds the
 * button row, and closes with a result that names the next view.
 */
#include "main/live/LiveView.h"

#include "app/FormServices.h"
#include "events/EventTexts.h"
#include "link/LinkSession.h"
#include "main/live/LiveLight.h"
#include "main/live/LiveViewContext.h"
#include "app/Utility.h"
#include "operators/OperatorState.h"

#include <QHBoxLayout>
#include <QPushButton>

LiveViewContext& liveViewContext()
{
    static LiveViewContext context = [] {
        LiveViewContext c;
        c.monitorLogTemplate = [](int row) { return events::templateRow(events::builtInEList(), row); };
        c.outputLogTemplate = [](int row) { return events::templateRow(events::builtInEList2(), row); };
        return c;
    }();
    return context;
}

const panellink::LinkState& liveState()
{
    // With no link installed, an empty default state is returned, so views can read its fields
    // without a null check.
    static const panellink::LinkState none;
    const LiveViewContext& c = liveViewContext();
    return c.link ? c.link->state() : none;
}

bool liveRight(int right) { return operators::Operators().currentHas(right); }

QString liveMessage(int n) { return TUtility::GetMessageText(n); }

LiveView::LiveView(const QString& caption, const QString& captionSection, const QString& className,
                   QWidget* parent)
    : app::TranslatableDialog(caption, captionSection, className, className, parent)
    , Stat1(new LiveLight(QStringLiteral("Stat1"), QColor(0, 255, 255), this))
    , Stat2(new LiveLight(QStringLiteral("Stat2"), QColor(0, 255, 255), this))
    , DoneBtn(new QPushButton(QStringLiteral("Done"), this))
{
    DoneBtn->setObjectName(QStringLiteral("DoneBtn"));
    connect(DoneBtn, &QPushButton::clicked, this, &LiveView::DoneBtnClick);
}

// Done closes with app::ResultOk rather than with one of the view results.
void LiveView::DoneBtnClick() { done(app::ResultOk); }

void LiveView::toggleActivity()
{
    // Stat2 takes the inverse of Stat1's new state, so the two lights alternate on each call.
    Stat1->setLit(!Stat1->isLit());
    Stat2->setLit(!Stat1->isLit());
}

QPushButton* LiveView::addButton(QHBoxLayout* row, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    return b;
}

QPushButton* LiveView::addResultButton(QHBoxLayout* row, const char* name, const QString& caption, int result)
{
    QPushButton* b = addButton(row, name, caption);
    // The result is captured, so the button closes the dialog with it; ResultInputs (400) asks the
    // caller to open the inputs view next.
    connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    return b;
}

QHBoxLayout* LiveView::buttonRow()
{
    // The row is returned without a parent; the caller must add it to a layout, which also places
    // the lights and Done.
    auto* row = new QHBoxLayout;
    row->addWidget(Stat1);
    row->addWidget(Stat2);
    row->addStretch();
    row->addWidget(DoneBtn);
    return row;
}
