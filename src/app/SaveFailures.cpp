/*
 * Collects failed saves and shows them to the user in message boxes, one box per telling operation
 * or per batch of loose failures. A SaveOperation opens an entry that gathers failures while it
 * lasts and queues one box when it ends. Failures outside any operation are batched into one
 * queued box. BoxOwnSaves scopes only log. All of this shares one static state, and a box that is
 * showing holds back new texts until it closes.
 */
#include "app/SaveFailures.h"

#include "app/Utility.h"
#include "platform/IniFile.h"
#include "platform/MessageCodes.h"
#include "platform/MessageTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace app {

namespace {

// What failed while one telling operation lasts.
struct Told {
    const SaveOperation* by;
    QStringList texts;
};

struct Failures {
    std::vector<Told> open;  // telling operations open now, the innermost last
    int boxOwn = 0;          // open BoxOwnSaves scopes
    bool telling = false;    // a box of failed saves is open
    QStringList afterBox;    // told by another operation while the box is open
    QStringList loose;       // failed outside any operation, not yet told
};

Failures& failures()
{
    static Failures f;
    return f;
}

// Drops a text already listed, keeping first-seen order.
void addOnce(QStringList& texts, const QString& text)
{
    if (!texts.contains(text))
        texts << text;
}

void tellLater(const QStringList& texts);

// While a box is up, its modal loop can run queued tells. Their texts wait in afterBox and follow
// in one box after this one closes.
void tell(const QStringList& texts)
{
    Failures& f = failures();
    if (f.telling) {
        for (const QString& t : texts)
            addOnce(f.afterBox, t);
        return;
    }
    if (texts.isEmpty())
        return;
    f.telling = true;
    TUtility::ShowMessageBox(texts.join(QLatin1Char('\n')), TUtility::GetMessageText(msgbox::Caption::Error),
                             msgbox::Buttons::Ok | msgbox::Icon::Error);
    f.telling = false;
    tellLater(std::exchange(f.afterBox, {}));
}

void tellLater(const QStringList& texts)
{
    if (QCoreApplication* app = QCoreApplication::instance(); app && !texts.isEmpty())
        QMetaObject::invokeMethod(app, [texts] { tell(texts); }, Qt::QueuedConnection);
}
} // namespace

QString failedSaveText(const QString& file, const QString& reason)
{
    return platform::messageText(platform::own_text::StoreNotWritten, {QDir::toNativeSeparators(file), reason});
}

// Always logged. It is not shown when there is no application or when inside a BoxOwnSaves scope.
// Inside an open telling operation it joins the innermost one's texts. Otherwise the first loose
// failure queues one box, and later ones join it before it runs.
void reportFailedSave(const QString& text)
{
    qWarning("%s", qPrintable(text));
    QCoreApplication* app = QCoreApplication::instance();
    Failures& f = failures();
    if (!app || f.boxOwn > 0)
        return;
    if (!f.open.empty()) {
        addOnce(f.open.back().texts, text);
        return;
    }
    const bool first = f.loose.isEmpty();
    addOnce(f.loose, text);
    if (first)
        QMetaObject::invokeMethod(
            app, [] { tell(std::exchange(failures().loose, {})); }, Qt::QueuedConnection);
}

void reportFailedSave(const QString& file, const platform::Outcome& saved)
{
    if (saved.isFailed())
        reportFailedSave(failedSaveText(file, saved.reason()));
}

void reportFollowOnFailedSave(const QString& text)
{
    Failures& f = failures();
    if (!f.open.empty())
        reportFailedSave(text);
    else
        qWarning("%s", qPrintable(text));
}

void reportFailedStoreSave(const platform::IniFile& store)
{
    if (!store.readWhole())
        return;
    reportFailedSave(failedSaveText(store.fileName(), store.lastError()));
}

SaveOperation::SaveOperation(Kind kind)
{
    Failures& f = failures();
    // Any other kind started while an operation is open tells nothing itself; its failures join
    // the open one's.
    tells_ = kind == OfItsOwn || f.open.empty();
    if (tells_)
        f.open.push_back(Told{this, {}});
}

SaveOperation::~SaveOperation() { end(); }

void SaveOperation::end()
{
    // exchange makes a second end, or the destructor after end, do nothing.
    if (!std::exchange(open_, false) || !tells_)
        return;
    std::vector<Told>& open = failures().open;
    // Searched for rather than taken from the back, since operations need not end innermost first.
    const auto mine = std::find_if(open.begin(), open.end(), [this](const Told& t) { return t.by == this; });
    if (mine == open.end())
        return;
    const QStringList texts = std::move(mine->texts);
    open.erase(mine);
    tellLater(texts);
}

BoxOwnSaves::BoxOwnSaves() { ++failures().boxOwn; }

BoxOwnSaves::~BoxOwnSaves() { --failures().boxOwn; }

} // namespace app
