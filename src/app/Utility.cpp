#include "app/Utility.h"

#include "app/StateObjects.h"
#include "app/TDMod.h"
#include "app/TfrmMessageBox.h"
#include "platform/MessageCodes.h"
#include "platform/WaitUntil.h"

#include <QDebug>

TUtility* Utility = nullptr;

namespace {
TUtility::Answerer g_answerer;
}

TUtility::TUtility(QWidget* parent) : QWidget(parent), MsgList(BuiltInMessages())
{
    setObjectName("Utility");
    setAttribute(Qt::WA_DontShowOnScreen);
    // Hidden for good, so that as a child of the main window it never lies
    // over the menu bar and takes the mouse from it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    comps_ = std::make_unique<ComponentState>(this, DMod ? &DMod->IniFile : nullptr, "TUtility");
    comps_->bindList(
        "MsgList.Items", [this] { return MsgList; }, [this](const QStringList& t) { SetMessages(t); });
    Comps = comps_.get();
    if (!Utility)
        Utility = this;
    // The libraries' own texts come from this table, in the current language.
    platform::setMessageTextSource(&TUtility::GetMessageText);
}

TUtility::~TUtility()
{
    if (Utility == this)
        Utility = nullptr;
}

QStringList TUtility::BuiltInMessages()
{
    QStringList out;
    for (const char* t : app::builtInMessages())
        out << QString::fromLatin1(t);
    return out;
}

void TUtility::SetMessages(const QStringList& texts)
{
    // A language file holding fewer texts than the table (an older or cut
    // file) replaces only those it has: every number stays a valid lookup.
    QStringList table = BuiltInMessages();
    for (int i = 0; i < texts.size() && i < table.size(); ++i)
        table[i] = texts[i];
    MsgList = table;
}

QString TUtility::GetMessageText(int n)
{
    if (n < 0 || n >= app::MessageCount) {
        qWarning("message %d is outside the message table", n);
        return QString::number(n);
    }
    if (Utility && n < Utility->MsgList.size())
        return Utility->MsgList.at(n);
    return QString::fromLatin1(app::builtInMessages()[n]);
}

void TUtility::setMessageBoxAnswerer(Answerer answerer)
{
    g_answerer = std::move(answerer);
}

int TUtility::ShowMessageBox(const QString& text, const QString& caption, int type)
{
    // The program is ending: a handler that unwinds under its Exit asks nobody
    // anything, and a question counts as cancelled.
    if (platform::waitsEnded())
        return msgbox::Answer::Cancel;
    TfrmMessageBox* box = frmMessageBox;
    std::unique_ptr<TfrmMessageBox> nested;
    if (!box || box->isVisible()) {
        // A box asked for while the shared one is open (from a timer, say)
        // gets a window of its own, so the outer box keeps its text.
        nested = std::make_unique<TfrmMessageBox>(box ? box->parentWidget() : nullptr);
        box = nested.get();
    }
    if (!box->Prepare(text, caption, type)) {
        box->Prepare("Response Type", "OOPS!!", msgbox::Buttons::Ok);
        box->Run(g_answerer);
        return msgbox::Answer::UnknownType;
    }
    return box->Run(g_answerer);
}
