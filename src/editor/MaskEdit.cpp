/*
 * Implements a line edit whose picture selects one of four modes: hexadecimal, time of day,
 * upper-cased free text, or decimal digits. The constructor sets the typing validator and a
 * default maximum from the picture, and setRange may replace both limits later. value parses the
 * text according to the mode, and entryError checks its characters and range. Editing that ends on
 * a bad entry emits the error code.
 */
#include "editor/MaskEdit.h"

#include <QRegularExpressionValidator>

namespace editor {

MaskEdit::MaskEdit(const QString& picture, QWidget* parent)
    : QLineEdit(parent)
    , picture_(picture)
{
    QString pattern;
    const bool allK = !picture.isEmpty() && picture.count(QLatin1Char('K')) == picture.size();
    if (allK) {
        // Hexadecimal digits: as many as the picture has K's ("KK" a byte, "KKKK" a word).
        hex_ = true;
        // Each K is four bits: "KK" gives 255 and "KKKK" gives 65535.
        max_ = (1 << (4 * picture.size())) - 1;
        pattern = QStringLiteral("[0-9A-Fa-f]{0,%1}").arg(picture.size());
    } else if (picture == QLatin1String("hh:mm")) {
        time_ = true;
        // The last minute of the day: 23 × 60 + 59 = 1439.
        max_ = 23 * 60 + 59;
        pattern = QStringLiteral("[0-9]{0,2}(:[0-9]{0,2})?");
    } else if (picture == QLatin1String("!")) {
        upper_ = true;
    } else {
        // Decimal digits: as many as the picture has nines.
        const int digits = int(picture.size());
        pattern = QStringLiteral("[0-9]{0,%1}").arg(digits);
        max_ = 1;
        for (int i = 0; i < digits; ++i)
            max_ *= 10;
        max_ -= 1;
    }
    // The "!" picture gets no validator, so any text can be typed.
    if (!pattern.isEmpty())
        setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    if (hex_ || upper_) {
        connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
            const QString up = t.toUpper();
            if (up != t) {
                // Restores the cursor that setText moved, so typing goes on at the same place.
                const int pos = cursorPosition();
                setText(up);
                setCursorPosition(pos);
            }
        });
    }
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (const int e = entryError())
            emit entryErrorRaised(e);
    });
}

void MaskEdit::setRange(int minimum, int maximum)
{
    min_ = minimum;
    max_ = maximum;
}

int MaskEdit::value() const
{
    const QString t = text().trimmed();
    if (t.isEmpty())
        return 0;
    if (hex_)
        return t.toInt(nullptr, 16);
    if (time_) {
        // A part that does not parse counts as 0, so "7:" reads as 420 minutes.
        const QStringList parts = t.split(QLatin1Char(':'));
        const int h = parts.value(0).toInt();
        const int m = parts.value(1).toInt();
        return h * 60 + m;
    }
    return t.toInt();
}

void MaskEdit::setValue(int v)
{
    if (hex_)
        setText(QStringLiteral("%1")
                    .arg(unsigned(v) & ((1u << (4 * picture_.size())) - 1), int(picture_.size()), 16, QLatin1Char('0'))
                    .toUpper());
    else if (time_)
        setText(QString::asprintf("%02d:%02d", v / 60, v % 60));
    else
        setText(QString::number(v));
    setModified(false);
}

int MaskEdit::entryError() const
{
    if (upper_)
        return EntryOk;
    const QString t = text().trimmed();
    if (time_) {
        // An empty time is accepted without a range test.
        if (t.isEmpty())
            return EntryOk;
        const QStringList parts = t.split(QLatin1Char(':'));
        if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty())
            return EntryIncomplete;
        if (parts[0].toInt() > 23 || parts[1].toInt() > 59)
            return EntryOutOfRange;
    }
    for (QChar c : t) {
        const bool ok = hex_ ? c.isDigit() || (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))
                             : c.isDigit() || (time_ && c == QLatin1Char(':'));
        if (!ok)
            return EntryBadCharacter;
    }
    const int v = value();
    // Every mode but "!" reaches this test, so an empty decimal field (value 0) is refused when
    // the minimum is above 0.
    return v < min_ || v > max_ ? EntryOutOfRange : EntryOk;
}

QString entryErrorText(int code)
{
    switch (code) {
    case EntryOutOfRange:
        return QStringLiteral("value out of range");
    case EntryBadCharacter:
        return QStringLiteral("invalid character");
    case EntryIncomplete:
        return QStringLiteral("incomplete entry");
    default:
        return QString();
    }
}

} // namespace editor
