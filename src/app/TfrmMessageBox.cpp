#include "app/TfrmMessageBox.h"

#include "app/StateObjects.h"
#include "app/TDMod.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMessageBox* frmMessageBox = nullptr;

namespace {
constexpr int BoxWidth = 452;
constexpr int BoxHeight = 153;
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 28;
constexpr int ButtonTop = BoxHeight - ButtonHeight - 12;
} // namespace

TfrmMessageBox::TfrmMessageBox(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmMessageBox");
    // No border icons: only a title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    resize(BoxWidth, BoxHeight);

    pnlMessage = new QFrame(this);
    pnlMessage->setObjectName("pnlMessage");
    pnlMessage->setGeometry(8, 8, BoxWidth - 16, ButtonTop - 16);
    pnlMessage->setEnabled(false); // readable, but neither editable nor focusable
    memMessage = new QPlainTextEdit(pnlMessage);
    memMessage->setObjectName("memMessage");
    memMessage->setFrameShape(QFrame::NoFrame);
    memMessage->setReadOnly(true);
    auto* l = new QVBoxLayout(pnlMessage);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(memMessage);

    auto make = [this](const char* name, int result) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        b->resize(ButtonWidth, ButtonHeight);
        b->setAutoDefault(false);
        b->setProperty("ModalResult", result);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    btnYes = make("btnYes", 6);
    btnNo = make("btnNo", 1);
    btnCancel = make("btnCancel", 2);
    btnYes1 = make("btnYes1", 6);
    btnNo1 = make("btnNo1", 1);
    btnOK = make("btnOK", 1);
    cbShowCaution = new QCheckBox(this);
    cbShowCaution->setObjectName("cbShowCaution");
    cbShowCaution->hide();
    placeButtons();

    RegComps = std::make_unique<ComponentState>(this, DMod ? &DMod->RegFile : nullptr, "TfrmMessageBox",
                                                QStringList{"cbShowCaution.Checked"});
    FormSt = std::make_unique<FormState>(this, DMod ? &DMod->PosFile : nullptr, "TfrmMessageBox");
    if (!frmMessageBox)
        frmMessageBox = this;
}

TfrmMessageBox::~TfrmMessageBox()
{
    if (frmMessageBox == this)
        frmMessageBox = nullptr;
}

void TfrmMessageBox::placeButtons()
{
    const int gap = 16;
    const int three = (BoxWidth - 3 * ButtonWidth - 2 * gap) / 2;
    btnYes->move(three, ButtonTop);
    btnNo->move(three + ButtonWidth + gap, ButtonTop);
    btnCancel->move(three + 2 * (ButtonWidth + gap), ButtonTop);
    const int two = (BoxWidth - 2 * ButtonWidth - gap) / 2;
    btnYes1->move(two, ButtonTop);
    btnNo1->move(two + ButtonWidth + gap, ButtonTop);
    btnOK->move((BoxWidth - ButtonWidth) / 2, ButtonTop);
}

QStringList TfrmMessageBox::SplitLines(const QString& text)
{
    QStringList parts = text.split('\n');
    if (parts.last().isEmpty())
        parts.removeLast();
    for (QString& p : parts)
        if (p.endsWith('\r'))
            p.chop(1);
    return parts;
}

bool TfrmMessageBox::Prepare(const QString& text, const QString& caption, int type)
{
    struct Shown {
        QPushButton* button;
        int message;
    };
    QList<Shown> shown;
    switch (type & 0x0F) {
    case 0: shown = {{btnOK, 144}}; break;
    case 2: shown = {{btnYes, 145}, {btnNo, 146}, {btnCancel, 147}}; break;
    case 3: shown = {{btnYes, 141}, {btnNo, 142}, {btnCancel, 143}}; break;
    case 4: shown = {{btnYes1, 141}, {btnNo1, 142}}; break;
    case 5: shown = {{btnYes, 146}, {btnCancel, 143}}; break;
    default: return false; // the icon bits above select nothing
    }
    lines_ = SplitLines(text);
    setWindowTitle(caption);
    memMessage->setPlainText(lines_.join('\n'));
    for (QPushButton* b : {btnYes, btnNo, btnCancel, btnYes1, btnNo1, btnOK})
        b->setVisible(false);
    for (const Shown& s : shown) {
        s.button->setText(TUtility::GetMessageText(s.message));
        s.button->setVisible(true);
    }
    shown.first().button->setDefault(true);
    return true;
}

QStringList TfrmMessageBox::VisibleButtons() const
{
    QStringList out;
    for (QPushButton* b : {btnYes, btnNo, btnCancel, btnYes1, btnNo1, btnOK})
        if (!b->isHidden())
            out << b->objectName();
    return out;
}

QPushButton* TfrmMessageBox::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

int TfrmMessageBox::Run(const TUtility::Answerer& answerer)
{
    if (answerer) {
        FormShow();
        const QString name = answerer(*this);
        QPushButton* b = button(name);
        const int result = (b && !b->isHidden()) ? b->property("ModalResult").toInt() : 0;
        FormClose();
        return result;
    }
    return exec();
}

void TfrmMessageBox::showEvent(QShowEvent* e)
{
    FormShow();
    QDialog::showEvent(e);
}

void TfrmMessageBox::FormShow()
{
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
        setPalette(main->palette());
    RegComps->restore();
    FormSt->restore();
}

void TfrmMessageBox::FormClose()
{
    RegComps->save();
    FormSt->save();
}

void TfrmMessageBox::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TfrmMessageBox::reject()
{
    // Escape answers Cancel only where a Cancel button is shown.
    if (!btnCancel->isHidden())
        done(2);
}
