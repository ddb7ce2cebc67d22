#include "app/SaveFailures.h"

#include "app/Utility.h"
#include "platform/IniFile.h"
#include "platform/MessageCodes.h"
#include "platform/MessageTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <utility>

namespace app {

namespace {

struct Failures {
    int depth = 0;           // open operations
    bool telling = false;    // a box of failed saves is open
    QStringList afterBox;    // told by another operation while the box is open
    QStringList inOperation; // failed while an operation is open
    QStringList loose;       // failed outside any operation, not yet told
};

Failures& failures()
{
    static Failures f;
    return f;
}

void addOnce(QStringList& texts, const QString& text)
{
    if (!texts.contains(text))
        texts << text;
}

void tellLater(const QStringList& texts);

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
    // The box keeps its own settings and position when it closes, in the
    // files that are failing: what fails meanwhile is not told again, or
    // each box would bring the next.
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

void reportFailedSave(const QString& text)
{
    qWarning("%s", qPrintable(text));
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    Failures& f = failures();
    if (f.telling)
        return;
    if (f.depth > 0) {
        addOnce(f.inOperation, text);
        return;
    }
    const bool first = f.loose.isEmpty();
    addOnce(f.loose, text);
    if (first)
        QMetaObject::invokeMethod(
            app, [] { tell(std::exchange(failures().loose, {})); }, Qt::QueuedConnection);
}

void reportFailedStoreSave(const platform::IniFile& store)
{
    if (!store.readWhole())
        return;
    reportFailedSave(failedSaveText(store.fileName(), store.lastError()));
}

SaveOperation::SaveOperation() { ++failures().depth; }

SaveOperation::~SaveOperation() { end(); }

void SaveOperation::end()
{
    if (!open_)
        return;
    open_ = false;
    Failures& f = failures();
    if (--f.depth == 0)
        tellLater(std::exchange(f.inOperation, {}));
}

} // namespace app
