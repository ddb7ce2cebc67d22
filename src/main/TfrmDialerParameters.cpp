/*
 * Edits the dialling settings held in CommSettings: the retry count, the wait between retries and
 * a byte of abort flags. AbortBoxes pairs each check-box member with its flag bit, so the layout,
 * the loading and the storing all walk one table. FormShow copies the settings into the widgets at
 * construction and on every show. DoneBtnClick checks both numbers before it writes anything, then
 * rebuilds the flag byte from the boxes. Cancel only rejects and leaves the settings as they were.
 */
#include "main/TfrmDialerParameters.h"

#include "app/Utility.h"
#include "app/WindowPosition.h"
#include "link/CommSettings.h"
#include "platform/MessageCodes.h"
#include "platform/MessageTexts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// This is the maximum length of each numeric edit, so at most five characters can be typed.
constexpr int EditWidth = 5;

// A pointer to member names the box field rather than a widget. That lets one constant table serve
// every dialog instance, each reaching its own box with this->*box.
struct AbortBox {
    QCheckBox* TfrmDialerParameters::*box;
    std::uint8_t bit;
};
// The order of this table is the order in which the boxes appear in the layout.
constexpr AbortBox AbortBoxes[] = {
    {&TfrmDialerParameters::AbortOnVoiceBox, panellink::dial_abort::OnVoice},
    {&TfrmDialerParameters::AbortOnBusyBox, panellink::dial_abort::OnBusy},
    {&TfrmDialerParameters::AbortOnNoCarrierBox, panellink::dial_abort::OnNoCarrier},
    {&TfrmDialerParameters::AbortOnNoDialtoneBox, panellink::dial_abort::OnNoDialTone},
    {&TfrmDialerParameters::AbortOnErrorBox, panellink::dial_abort::OnError},
};

QCheckBox* makeBox(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QCheckBox(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLineEdit* makeEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(EditWidth);
    return e;
}

} // namespace

TfrmDialerParameters::TfrmDialerParameters(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmDialerParameters"));
    app::keepWindowPosition(this, QStringLiteral("DialParm"));
    MaximumRetriesEdit = makeEdit(this, "MaximumRetriesEdit");
    TimeBetweenRetriesEdit = makeEdit(this, "TimeBetweenRetriesEdit");
    AbortOnVoiceBox = makeBox(this, "AbortOnVoiceBox", "Abort on &VOICE");
    AbortOnBusyBox = makeBox(this, "AbortOnBusyBox", "Abort on &BUSY");
    AbortOnNoCarrierBox = makeBox(this, "AbortOnNoCarrierBox", "Abort on NO &CARRIER");
    AbortOnNoDialtoneBox = makeBox(this, "AbortOnNoDialtoneBox", "Abort on NO &DIALTONE");
    AbortOnErrorBox = makeBox(this, "AbortOnErrorBox", "Abort on &ERROR");
    DoneBtn = new QPushButton(QStringLiteral("OK"), this);
    DoneBtn->setObjectName(QStringLiteral("DoneBtn"));
    DoneBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // The label is never shown. FormShow copies its text into the window title, so a changed label
    // text becomes the title at the next show.
    Form = new QLabel(QStringLiteral("Dialling Options"), this);
    Form->setObjectName(QStringLiteral("Form"));
    Form->setVisible(false);
    Form->setEnabled(false);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Maximum Retries"), MaximumRetriesEdit);
    fields->addRow(QStringLiteral("Time Between Retries"), TimeBetweenRetriesEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(DoneBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    for (const AbortBox& b : AbortBoxes)
        layout->addWidget(this->*b.box);
    layout->addLayout(buttons);

    connect(DoneBtn, &QPushButton::clicked, this, &TfrmDialerParameters::DoneBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The widgets are filled here so they hold the settings even before the first show.
    FormShow();
}

void TfrmDialerParameters::showEvent(QShowEvent* e)
{
    // Each show reloads the stored values, so text left in the edits by a cancelled visit is
    // replaced.
    FormShow();
    QDialog::showEvent(e);
}

void TfrmDialerParameters::FormShow()
{
    setWindowTitle(Form->text());
    const panellink::DialerSettings& d = panellink::CommSettings().dialer;
    MaximumRetriesEdit->setText(QString::number(d.DialRetries));
    TimeBetweenRetriesEdit->setText(QString::number(d.DialRetryWait));
    for (const AbortBox& b : AbortBoxes)
        (this->*b.box)->setChecked((d.DialAbortFlags & b.bit) != 0);
}

void TfrmDialerParameters::DoneBtnClick()
{
    // Both edits are checked before anything is stored: a bad second value
    // must not leave the first one changed.
    int values[2] = {0, 0};
    QLineEdit* edits[2] = {MaximumRetriesEdit, TimeBetweenRetriesEdit};
    for (int i = 0; i < 2; ++i) {
        bool ok = false;
        // Leading and trailing blanks are trimmed away, so " 3 " gives 3. toInt refuses "", "3a"
        // and numbers beyond int, and the test below also refuses negatives: "-1" converts with ok
        // true but is still rejected.
        values[i] = edits[i]->text().trimmed().toInt(&ok);
        if (!ok || values[i] < 0) {
            // The message quotes the text as typed, before trimming, and focus moves to the edit
            // at fault.
            TUtility::ShowMessageBox(platform::messageText(platform::own_text::NotAnInteger, {edits[i]->text()}),
                                     TUtility::GetMessageText(msgbox::Caption::Error),
                                     msgbox::Buttons::Ok | msgbox::Icon::Error);
            edits[i]->setFocus();
            return;
        }
    }
    panellink::DialerSettings& d = panellink::CommSettings().dialer;
    d.DialRetries = values[0];
    d.DialRetryWait = values[1];
    // The byte is rebuilt from zero, so any bit without a box in AbortBoxes ends up cleared.
    d.DialAbortFlags = 0;
    for (const AbortBox& b : AbortBoxes)
        if ((this->*b.box)->isChecked())
            d.DialAbortFlags |= b.bit;
    accept();
}
