/*
 * Runs the modal access-code dialog, whose effects all go through SecCodeHooks: on show it reads
 * the site-code text and access state, and it filters every key typed into the code field. On Done
 * it writes the entered code back, possibly also as the panel's code after a Yes/No confirmation,
 * applies user rights and may queue request 's'. Cancel puts back the text and code read at show
 * time. takeEntry is the shared validity check, used when the field loses focus and again on Done.
 */
#include "operators/TfrmSecCode.h"

#include "app/FormServices.h"
#include "app/Utility.h"
#include "config/files/SiteCode.h"
#include "operators/OperatorState.h"
#include "platform/MessageCodes.h"
#include "platform/MessageTexts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmSecCode* frmSecCode = nullptr;

namespace {

// Latin-1 bytes for the files:: site-code functions.
QByteArray latin1(const QString& text)
{
    return text.toLatin1();
}

} // namespace

// Each default hook does nothing or returns an empty value, except Tone, which beeps through
// QApplication and ignores its frequency and duration.
SecCodeHooks::SecCodeHooks()
    : ReadAccess([] { return operators::AccessState{}; })
    , WriteAccess([](const operators::AccessState&) {})
    , SiteCodeText([] { return QByteArray(); })
    , SetSiteCodeText([](const QByteArray&) {})
    , SetConfigModified([] {})
    , ApplyUserRights([] {})
    , QueueRequest([](char) {})
    , Tone([](int, int) { QApplication::beep(); })
{
}

// Done is the default button, so Enter, which the filter passes on, clicks it; the field's length
// is capped at files::SiteCodeLength.
TfrmSecCode::TfrmSecCode(QWidget* parent)
    : app::TranslatableDialog(QStringLiteral("Access Code"), QStringLiteral("TfrmSecCode"),
                              QStringLiteral("TfrmSecCode"), QString(), parent)
{
    setObjectName(QStringLiteral("frmSecCode"));
    // No close box: Done or Cancel ends the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Access Code"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Please enter the Access Code."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    CodeEnt = new QLineEdit(this);
    CodeEnt->setObjectName(QStringLiteral("CodeEnt"));
    CodeEnt->setEchoMode(QLineEdit::Password); // the code is never shown in clear
    CodeEnt->setMaxLength(int(files::SiteCodeLength));
    DoneBtn = new QPushButton(QStringLiteral("Done"), this);
    DoneBtn->setObjectName(QStringLiteral("DoneBtn"));
    DoneBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(DoneBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(CodeEnt);
    layout->addLayout(buttons);

    connect(DoneBtn, &QPushButton::clicked, this, &TfrmSecCode::DoneBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TfrmSecCode::CancelBtnClick);
    CodeEnt->installEventFilter(this);
}

void TfrmSecCode::FormShow()
{
    app::formServices().restoreTextState(this, captionSection_, hintSection_);
    app::takeMainWindowColour(this);
    // Both text and code are remembered so Cancel can put them back.
    rememberedText_ = Hooks.SiteCodeText();
    rememberedCode_ = Hooks.ReadAccess().siteCode;
    CodeEnt->setText(QString::fromLatin1(rememberedText_));
    // Cleared so that only the user's edits mark the configuration modified on Done.
    CodeEnt->setModified(false);
    CodeEnt->setFocus();
}

// Each typed character goes through files::acceptedCodeKey and the accepted character is inserted
// in its place; anything else beeps and is swallowed. The listed editing and navigation keys pass
// unchanged.
bool TfrmSecCode::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != CodeEnt)
        return app::TranslatableDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // A pasted text with a refused character keeps the focus in the field.
        if (!takeEntry() && isVisible())
            QTimer::singleShot(0, CodeEnt, [this] { CodeEnt->setFocus(); });
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    const QString text = key->text();
    if (text.isEmpty())
        return false; // movement keys type nothing
    const QChar c = text.at(0);
    // Non-ASCII characters are refused without asking acceptedCodeKey.
    const auto accepted = c.unicode() < 0x80 ? files::acceptedCodeKey(char(c.unicode())) : std::nullopt;
    // Text of more than one character, e.g. from an input method, is refused as a whole.
    if (text.size() != 1 || !accepted) {
        Hooks.Tone(ToneHertz, ToneMilliseconds);
        return true;
    }
    CodeEnt->insert(QString(QLatin1Char(*accepted)));
    return true;
}

bool TfrmSecCode::takeEntry()
{
    // A length change from toUpper also fails the check.
    const QString upper = CodeEnt->text().toUpper();
    if (!files::isSiteCodeText(latin1(upper)) || upper.size() != CodeEnt->text().size())
        return false;
    if (upper != CodeEnt->text()) {
        // setText clears the modified flag, so it is saved and restored.
        const bool modified = CodeEnt->isModified();
        CodeEnt->setText(upper);
        CodeEnt->setModified(modified);
    }
    return true;
}

bool TfrmSecCode::confirmPanelCodeChange()
{
    return TUtility::ShowMessageBox(platform::messageText(platform::own_text::ChangeAcceptedCode),
                                    TUtility::GetMessageText(msgbox::Caption::Query),
                                    msgbox::Buttons::YesNo | msgbox::Icon::Question) == msgbox::Answer::Yes;
}

void TfrmSecCode::DoneBtnClick()
{
    // The whole entry is checked here too: Done may be pressed with a pasted text.
    if (!takeEntry()) {
        Hooks.Tone(ToneHertz, ToneMilliseconds);
        CodeEnt->setFocus();
        return;
    }
    const QByteArray text = latin1(CodeEnt->text());
    const operators::AccessCode entered = files::siteCodeFromText(text);
    operators::AccessState s = Hooks.ReadAccess();
    const bool acceptedBefore = s.siteCodeAccepted;
    const operators::PanelCodeChange change =
        operators::panelCodeChange(s, entered, operators::Operators().currentLogin);
    // Only a NeedsConfirmation change asks; answering No leaves the dialog open.
    const bool givePanelTheCode = change == operators::PanelCodeChange::NeedsConfirmation;
    if (givePanelTheCode && !confirmPanelCodeChange())
        return; // the dialog stays open with the entry as typed

    // The configuration is marked modified only if the user edited the field since show.
    if (CodeEnt->isModified())
        Hooks.SetConfigModified();
    CodeEnt->setModified(false);
    s.siteCode = entered;
    if (givePanelTheCode)
        s.panelCode = entered; // sent with the request below, the panel takes it
    Hooks.WriteAccess(s);
    Hooks.ApplyUserRights();
    // The code is sent when it was or now is accepted; an entry that may not
    // change the panel's code sends nothing.
    const bool acceptedAfter = Hooks.ReadAccess().siteCodeAccepted;
    // E.g. a code accepted before but not after still sends 's'.
    if ((acceptedBefore || acceptedAfter) && change != operators::PanelCodeChange::NotAllowed)
        Hooks.QueueRequest('s');
    // The stored text is rebuilt from the code, not copied from the field.
    Hooks.SetSiteCodeText(files::textFromSiteCode(entered));
    done(app::ResultOk);
}

void TfrmSecCode::CancelBtnClick()
{
    Hooks.SetSiteCodeText(rememberedText_);
    // Only the site code is put back; the rest of the state is written as read now.
    operators::AccessState s = Hooks.ReadAccess();
    s.siteCode = rememberedCode_;
    Hooks.WriteAccess(s);
    done(app::ResultCancel);
}

void TfrmSecCode::reject()
{
    // Closing the dialog any other way takes the same restoring path as Cancel.
    CancelBtnClick();
}
