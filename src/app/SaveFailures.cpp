#include "app/SaveFailures.h"

#include "app/Utility.h"
#include "platform/IniFile.h"
#include "platform/MessageTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>

namespace app {

namespace {
constexpr int MsgError = 1;
constexpr int BoxErrorOk = 0x10;

QSet<QString>& told()
{
    static QSet<QString> texts;
    return texts;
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
    if (!app || told().contains(text))
        return;
    told().insert(text);
    QMetaObject::invokeMethod(
        app, [text] { TUtility::ShowMessageBox(text, TUtility::GetMessageText(MsgError), BoxErrorOk); },
        Qt::QueuedConnection);
}

void reportFailedStoreSave(const platform::IniFile& store)
{
    if (!store.readWhole())
        return;
    reportFailedSave(failedSaveText(store.fileName(), store.lastError()));
}

} // namespace app
