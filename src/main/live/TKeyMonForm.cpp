/*
 * Builds and runs the keypad monitor: sixteen fixed-font lines for the key buffer, radio buttons
 * choosing no keypad or one of eight, and a status panel. The chosen keypad is kept in the link
 * state's SelectedKeypad, which decides what the refreshes ask the panel for: 'K' while a keypad
 * is chosen, 'L' on each status refresh. The link calls ShowKeyBuffer and ShowKeypadStatus through
 * KeyMonitor. Key names come from the hidden KbdList, which starts with the built-in list and
 * takes translated texts when the window is made.
 */
#include "main/live/TKeyMonForm.h"

#include "app/FormServices.h"
#include "app/TextStates.h"
#include "link/LinkSession.h"
#include "link/LiveStatus.h"
#include "main/live/LiveViewContext.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int MsgCaption = 180;
const QString CaptionSection = QStringLiteral("KBD MON");
const QString HintSection = QStringLiteral("TKeyMonForm");

// Copies the list's texts in order; the result is the key-name table used to decode buffer and
// status lines.
QStringList itemsOf(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// This is null until the main window installs the link, and every handler below returns early in
// that case.
panellink::LinkSession* link() { return liveViewContext().link; }

} // namespace

TKeyMonForm::TKeyMonForm(QWidget* parent)
    : app::TranslatableDialog(QStringLiteral("Keypad Activity"), CaptionSection, HintSection,
                              QStringLiteral("KBD MON"), parent)
{
    setObjectName(QStringLiteral("KeyMonForm"));
    auto* top = new QHBoxLayout(this);

    BuffGrp = new QGroupBox(QStringLiteral("Keypad Input Buffer"), this);
    BuffGrp->setObjectName(QStringLiteral("BuffGrp"));
    auto* buff = new QVBoxLayout(BuffGrp);
    const QFont fixed(QStringLiteral("Monospace"));
    HdngLab = new QLabel(QStringLiteral("Keypad                    Key"), BuffGrp);
    HdngLab->setObjectName(QStringLiteral("HdngLab"));
    buff->addWidget(HdngLab);
    // The lines are monospaced and given a minimum width so their columns stay under the
    // spaced-out heading.
    for (int i = 0; i < Lines; ++i) {
        Lin[i] = new QLabel(BuffGrp);
        Lin[i]->setObjectName(QStringLiteral("Lin%1").arg(i + 1));
        Lin[i]->setFont(fixed);
        Lin[i]->setMinimumWidth(220);
        buff->addWidget(Lin[i]);
    }
    top->addWidget(BuffGrp);

    auto* right = new QVBoxLayout;
    DynGrp = new QGroupBox(QStringLiteral("Keypad Status"), this);
    DynGrp->setObjectName(QStringLiteral("DynGrp"));
    auto* items = new QVBoxLayout(DynGrp);
    DynItems = new QButtonGroup(this);
    const char* const itemTexts[] = {"No Monitor", "Keypad 1", "Keypad 2", "Keypad 3", "keypad 4",
                                     "Keypad 5",   "Keypad 6", "Keypad 7", "Keypad 8"};
    int index = 0;
    for (const char* text : itemTexts) {
        auto* b = new QRadioButton(QString::fromLatin1(text), DynGrp);
        b->setObjectName(QStringLiteral("DynGrp_%1").arg(index));
        // Button ids 0 to 8 are the SelectedKeypad values DynGrpClick stores; id 0 is "No
        // Monitor".
        DynItems->addButton(b, index++);
        items->addWidget(b);
    }
    connect(DynItems, &QButtonGroup::idClicked, this, &TKeyMonForm::DynGrpClick);
    right->addWidget(DynGrp);

    DynDisplay = new QGroupBox(QStringLiteral("Status Information"), this);
    DynDisplay->setObjectName(QStringLiteral("DynDisplay"));
    auto* dyn = new QVBoxLayout(DynDisplay);
    auto statusLabel = [this, dyn](const char* name) {
        auto* l = new QLabel(DynDisplay);
        l->setObjectName(QString::fromLatin1(name));
        dyn->addWidget(l);
        return l;
    };
    KbdLab = statusLabel("KbdLab");
    FlagLab = statusLabel("FlagLab");
    BuffLab = statusLabel("BuffLab");
    PointLab = statusLabel("PointLab");
    ValLab = statusLabel("ValLab");
    BitLab = statusLabel("BitLab");
    DynDisplay->hide(); // built hidden; the refresh fills it all the same
    right->addWidget(DynDisplay);

    KbdList = new QListWidget(this);
    KbdList->setObjectName(QStringLiteral("KbdList"));
    // The list is never shown; it only carries the key names.
    KbdList->addItems(panellink::live::builtInKbdList());
    KbdList->hide();

    DoneBtn = new QPushButton(QStringLiteral("Done"), this);
    DoneBtn->setObjectName(QStringLiteral("DoneBtn"));
    connect(DoneBtn, &QPushButton::clicked, this, [this] { done(app::ResultOk); });
    right->addStretch();
    right->addWidget(DoneBtn, 0, Qt::AlignRight);
    top->addLayout(right);
    // Made for one use, the window is no part of the program-wide saves and
    // restores: it takes its texts (the key names too) when made, and its
    // own close saves them.
    app::joinTranslation(this, CaptionSection, HintSection, 0);
    app::text_states::restore(this);
}

TKeyMonForm::~TKeyMonForm()
{
    // The pointer is cleared only if it still names this window, so destroying an older monitor
    // leaves a newer one registered.
    if (KeyMonitor == this)
        KeyMonitor = nullptr;
}

void TKeyMonForm::FormShow()
{
    // Each show resets the window: the title comes from a message, the lines and status are
    // cleared, and the keypad choice goes back to none in both the link state and the radio group,
    // so no data from an earlier keypad remains.
    setWindowTitle(liveMessage(MsgCaption));
    for (QLabel* l : Lin)
        l->clear();
    for (QLabel* l : {KbdLab, FlagLab, BuffLab, PointLab, ValLab, BitLab})
        l->clear();
    if (link())
        link()->state().SelectedKeypad = 0;
    DynItems->button(0)->setChecked(true);
}

void TKeyMonForm::ShowKeyBuffer()
{
    if (!link())
        return;
    const panellink::LinkState& s = link()->state();
    // While a keypad is chosen, each buffer refresh asks for 'K' again.
    if (s.SelectedKeypad != 0)
        link()->setPanelRequest('K');
    // Decodes the key ring with the current key names and fills the 16 lines in order.
    const QStringList lines = panellink::live::keyRingLines(s.KeyRing, itemsOf(KbdList));
    for (int i = 0; i < Lines; ++i)
        Lin[i]->setText(lines[i]);
}

void TKeyMonForm::ShowKeypadStatus()
{
    if (!link())
        return;
    // 'L' is requested on every status refresh, even with no keypad chosen; the labels change only
    // when one is chosen.
    link()->setPanelRequest('L');
    const panellink::LinkState& s = link()->state();
    if (s.SelectedKeypad == 0)
        return;
    const auto t = panellink::live::keypadStatusTexts(s.KeypadStatus, itemsOf(KbdList));
    KbdLab->setText(t.keypad);
    FlagLab->setText(t.flags);
    BuffLab->setText(t.buffer);
    PointLab->setText(t.pointer);
    ValLab->setText(t.value);
    BitLab->setText(t.bits);
}

void TKeyMonForm::DynGrpClick(int index)
{
    if (!link())
        return;
    // The id is stored narrowed to a byte; ids run from 0 to 8.
    link()->state().SelectedKeypad = static_cast<std::uint8_t>(index);
    if (index != 0) {
        link()->setPanelRequest('K');
        return;
    }
    // Choosing "No Monitor" clears the status labels, because ShowKeypadStatus stops updating them
    // while the choice is 0.
    for (QLabel* l : {KbdLab, FlagLab, BuffLab, PointLab, ValLab, BitLab})
        l->clear();
}
