#include "config/ui/ControlTextWidgets.h"

#include "config/store/ControlText.h"

#include <QPlainTextEdit>
#include <QVariant>

namespace {

// The stored single-byte text of a control and back. Latin-1 keeps every byte as
// it is; the code page of the current language belongs here once it is chosen.
QByteArray toStoredText(const QString& text) { return text.toLatin1(); }
QString fromStoredText(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

} // namespace

bool WriteControlText(const QWidget* control, QIODevice& stream)
{
    QString text;
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control))
        text = memo->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    else
        text = control->property("text").toString();
    return store::writeControlText(toStoredText(text), stream);
}

bool ReadControlText(QWidget* control, QIODevice& stream)
{
    const store::ControlTextRead read = store::readControlText(stream);
    if (!read.complete)
        return false;
    QString text = fromStoredText(read.text);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->setPlainText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    else
        control->setProperty("text", text);
    return true;
}
