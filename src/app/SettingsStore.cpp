/*
 * Keeps a store's name as set beside the resolved path it reads and writes, and tells of each
 * unreadable store file once a run: a warning at once, then a log line and an error box queued to
 * the event loop.
 */
#include "app/SettingsStore.h"

#include "app/TfrmLog.h"
#include "app/Utility.h"
#include "platform/MessageCodes.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QSet>

SettingsStore::SettingsStore(const QString& name)
{
    setStoreName(name);
}

void SettingsStore::setStoreName(const QString& name)
{
    name_ = name;
    setFileName(platform::paths().storeFile(name));
}

void reportUnreadableStoreFile(const QString& text)
{
    // Texts already told, kept for the whole run, so the same text found again by any store is
    // skipped.
    static QSet<QString> told;
    if (told.contains(text))
        return;
    told.insert(text);
    qWarning("%s", qPrintable(text));
    // The read may be in the middle of a window's restore: the box waits until it is done.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [text] {
                TfrmLog::AddLogEntry(text);
                TUtility::ShowMessageBox(text, TUtility::GetMessageText(msgbox::Caption::Error),
                                         msgbox::Buttons::Ok | msgbox::Icon::Error);
            },
            Qt::QueuedConnection);
}
