/*
 * A dialog that asks for either a number from 0 to 100 in Value or a letter A or B in AValue;
 * setNumberMode decides which field shows. Keys in both fields pass through the event filter.
 * Escape cancels, Enter in the number field accepts any value but 0, and typing A or B in the
 * letter field accepts at once. Done accepts, turning a 0 into 1, and Cancel cancels. The caller
 * reads value() or letter() after an OK result.
 */
#include "app/TfrmValue.h"

#include "app/FormServices.h"

#include <QHBoxLayout>
#include <QValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Digits only, and never above the field's range: a keystroke that would
// leave it is refused, as the numeric entry field does.
class ByteRangeValidator : public QValidator {
public:
    // An empty field is Intermediate, so it can be cleared while typing. For example, "100" is
    // Acceptable, while "101" or "1x" is Invalid and the keystroke is refused.
    ByteRangeValidator(int maximum, QObject* parent)
        : QValidator(parent)
        , maximum_(maximum)
    {
    }
    State validate(QString& input, int&) const override
    {
        if (input.isEmpty())
            return Intermediate;
        for (QChar c : input) {
            if (!c.isDigit())
                return Invalid;
        }
        return input.toInt() <= maximum_ ? Acceptable : Invalid;
    }

private:
    int maximum_;
};

} // namespace

TfrmValue::TfrmValue(QWidget* parent)
    : TranslatableDialog(QStringLiteral("Enter Value"), QStringLiteral("TfrmValue"), QStringLiteral("TfrmValue"),
                         QStringLiteral("TfrmValue"), parent)
    , Value(new QLineEdit(this))
    , AValue(new QLineEdit(this))
    , btnDone(new QPushButton(QStringLiteral("Done"), this))
    , btnCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("frmValue"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    Value->setObjectName(QStringLiteral("Value"));
    Value->setValidator(new ByteRangeValidator(100, Value)); // one byte, "999", 0 to 100
    Value->setMaxLength(3);
    Value->setToolTip(QStringLiteral("Enter new value"));
    AValue->setObjectName(QStringLiteral("AValue"));
    AValue->setMaxLength(1);
    // Hidden at start, so the dialog opens in number mode until setNumberMode says otherwise.
    AValue->setVisible(false);
    btnDone->setObjectName(QStringLiteral("btnDone"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter belongs to the fields, not to a default button.
    btnDone->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDone);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Value);
    layout->addWidget(AValue);
    layout->addLayout(buttons);

    Value->installEventFilter(this);
    AValue->installEventFilter(this);
    connect(btnDone, &QPushButton::clicked, this, &TfrmValue::btnDoneClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmValue::btnCancelClick);
}

void TfrmValue::setNumberMode(bool numbers)
{
    Value->setVisible(numbers);
    AValue->setVisible(!numbers);
}

bool TfrmValue::numberMode() const
{
    // isHidden follows setNumberMode even before the dialog is on screen, when isVisible would be
    // false for both fields.
    return !Value->isHidden();
}

int TfrmValue::value() const
{
    return Value->text().toInt();
}

QString TfrmValue::letter() const
{
    return AValue->text();
}

void TfrmValue::FormShow()
{
    app::takeMainWindowColour(this);
    // Reset to "0" on each showing, in both modes; AValue keeps whatever it last held.
    Value->setText(QStringLiteral("0"));
    if (numberMode()) {
        Value->setFocus();
        // Selected, so the first digit typed replaces the 0.
        Value->selectAll();
    } else {
        AValue->setFocus();
    }
    app::centreOnOwner(this);
}

bool TfrmValue::eventFilter(QObject* watched, QEvent* event)
{
    // Other events, and events of other objects, go to the base dialog's filter.
    if (event->type() != QEvent::KeyPress || (watched != Value && watched != AValue))
        return TranslatableDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        done(app::ResultCancel);
        return true;
    }
    if (watched == Value) {
        // Other keys reach the field and its validator.
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // An empty field reads as 0 through toInt, so Enter on "" or "0" cancels, while Enter on
        // "7" accepts.
        done(value() != 0 ? app::ResultOk : app::ResultCancel);
        return true;
    }
    // Letter mode: only A and B are taken, and either closes at once.
    const QString typed = key->text().toUpper();
    // Keys without printable text, such as arrows or Backspace, go on to the field.
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false; // editing and moving keys
    if (typed == QLatin1String("A") || typed == QLatin1String("B")) {
        AValue->setText(typed);
        done(app::ResultOk);
    }
    // Every other printable key is swallowed, so the field can hold only A or B. A lowercase a is
    // taken as "A".
    return true;
}

void TfrmValue::btnDoneClick()
{
    if (numberMode()) {
        // Done on 0 or an empty field writes "1", so value() then returns 1.
        if (value() == 0)
            Value->setText(QStringLiteral("1"));
        done(app::ResultOk);
        return;
    }
    const QString text = AValue->text();
    // With a maximum length of 1, this passes only "A" or "B"; otherwise the focus returns to the
    // field and the dialog stays open.
    if (!text.isEmpty() && text >= QLatin1String("A") && text <= QLatin1String("B")) {
        done(app::ResultOk);
        return;
    }
    AValue->setFocus();
}

void TfrmValue::btnCancelClick()
{
    done(app::ResultCancel);
}
