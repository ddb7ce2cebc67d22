/*
 * Builds and runs the program's modal message box. Prepare picks a button set from the type's
 * button bits, splits the text into lines and sets the icon from the type's icon bits. fitToText
 * then sizes the box to the text, and placeButtons centres the buttons along the bottom. Run
 * either lets an answerer press a shown button without showing the box, or runs exec. On both
 * paths the saved checkbox state and window position are restored when the box opens and saved
 * when it closes. frmMessageBox points to the first instance made and is cleared when that
 * instance is destroyed.
 */
#include "app/TfrmMessageBox.h"

#include "app/SaveFailures.h"
#include "app/StateObjects.h"
#include "app/TDMod.h"
#include "platform/MessageCodes.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QLabel>
#include <algorithm>
#include <QVBoxLayout>

// Set by the first box constructed only; a later box leaves it pointing at the first.
TfrmMessageBox* frmMessageBox = nullptr;

namespace {
// The design size; fitToText never makes the box narrower than 452 or lower than 153.
constexpr int BoxWidth = 452;
constexpr int BoxHeight = 153;
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 28;
constexpr int Margin = 8;
constexpr int IconSize = 32;
constexpr int ButtonGap = 12; // between the text and the buttons, and below them
// A long text wraps rather than making the box wider than this part of the screen.
constexpr double MaxScreenShare = 0.8;
// The buttons' captions.
constexpr int MsgYes = 141;
constexpr int MsgNo = 142;
constexpr int MsgCancel = 143;
constexpr int MsgOk = 144;
constexpr int MsgAbort = 145;
constexpr int MsgRetry = 146;
constexpr int MsgIgnore = 147;
} // namespace

TfrmMessageBox::TfrmMessageBox(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmMessageBox");
    // No border icons: only a title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    resize(BoxWidth, BoxHeight);

    // Starts hidden, so the first fitToText leaves no column for the icon.
    imgIcon = new QLabel(this);
    imgIcon->setObjectName("imgIcon");
    imgIcon->setGeometry(Margin + 4, Margin + 4, IconSize, IconSize);
    imgIcon->hide();
    pnlMessage = new QFrame(this);
    pnlMessage->setObjectName("pnlMessage");
    memMessage = new QPlainTextEdit(pnlMessage);
    memMessage->setObjectName("memMessage");
    memMessage->setFrameShape(QFrame::NoFrame);
    memMessage->setReadOnly(true);
    // Read, but neither edited, selected nor focused; drawn in the enabled
    // text colour on the box's own background, like a label.
    memMessage->setFocusPolicy(Qt::NoFocus);
    memMessage->setTextInteractionFlags(Qt::NoTextInteraction);
    memMessage->viewport()->setCursor(Qt::ArrowCursor);
    memMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memMessage->viewport()->setAutoFillBackground(false);
    memMessage->setBackgroundRole(QPalette::Window);
    auto* l = new QVBoxLayout(pnlMessage);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(memMessage);

    // Each button keeps its answer in the ModalResult property, which Run reads when an answerer
    // presses it. A click goes through done, so the state is saved on every close by button. The
    // result is the button's answer, not its caption: under AbortRetryIgnore, Abort returns Yes,
    // Retry returns No and Ignore returns Cancel.
    auto make = [this](const char* name, int result) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        b->resize(ButtonWidth, ButtonHeight);
        b->setAutoDefault(false);
        b->setProperty("ModalResult", result);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    // btnYes, btnNo and btnCancel form the three-button row; btnYes1 and btnNo1 form the
    // two-button row, placed differently but with the same answers.
    btnYes = make("btnYes", msgbox::Answer::Yes);
    btnNo = make("btnNo", msgbox::Answer::No);
    btnCancel = make("btnCancel", msgbox::Answer::Cancel);
    btnYes1 = make("btnYes1", msgbox::Answer::Yes);
    btnNo1 = make("btnNo1", msgbox::Answer::No);
    btnOK = make("btnOK", msgbox::Answer::Ok);
    cbShowCaution = new QCheckBox(this);
    cbShowCaution->setObjectName("cbShowCaution");
    cbShowCaution->hide();
    // With no lines yet this gives the design size and places every button.
    fitToText();

    // Only cbShowCaution's checked state is persisted, under the form's own section.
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

// All six buttons are moved every time, hidden ones too, so any set Prepare shows is already in
// place. For example, at width 452 the top is 153 - 28 - 12 = 113. The three-button row starts at
// (452 - 270 - 32) / 2 = 75, giving 75, 181 and 287. The two-button row starts at (452 - 180 - 16)
// / 2 = 128, giving 128 and 234. OK sits at 181.
void TfrmMessageBox::placeButtons()
{
    const int w = width();
    const int top = height() - ButtonHeight - ButtonGap;
    const int gap = 16;
    const int three = (w - 3 * ButtonWidth - 2 * gap) / 2;
    btnYes->move(three, top);
    btnNo->move(three + ButtonWidth + gap, top);
    btnCancel->move(three + 2 * (ButtonWidth + gap), top);
    const int two = (w - 2 * ButtonWidth - gap) / 2;
    btnYes1->move(two, top);
    btnNo1->move(two + ButtonWidth + gap, top);
    btnOK->move((w - ButtonWidth) / 2, top);
}

// Must run before fitToText, which reads imgIcon's hidden state to choose the text's left edge.
void TfrmMessageBox::showIcon(int type)
{
    QStyle::StandardPixmap which;
    switch (type & msgbox::Icon::Mask) {
    case msgbox::Icon::Error: which = QStyle::SP_MessageBoxCritical; break;
    case msgbox::Icon::Question: which = QStyle::SP_MessageBoxQuestion; break;
    case msgbox::Icon::Warning: which = QStyle::SP_MessageBoxWarning; break;
    case msgbox::Icon::Information: which = QStyle::SP_MessageBoxInformation; break;
    default: imgIcon->hide(); imgIcon->setPixmap(QPixmap()); return;
    }
    imgIcon->setPixmap(style()->standardIcon(which, nullptr, this).pixmap(IconSize, IconSize));
    imgIcon->show();
}

// The text starts at 8 without an icon, or at 8 + 32 + 16 = 56 with one. For example, no icon, a
// widest line of 600 and a pad of 12 give 8 + 600 + 12 + 8 = 628, kept when the screen cap allows
// it.
void TfrmMessageBox::fitToText()
{
    const int textLeft = Margin + (imgIcon->isHidden() ? 0 : IconSize + 2 * Margin);
    const QFontMetrics fm(memMessage->font());
    // The document's margin on both sides, and a little for the cursor's column.
    const int pad = 2 * int(memMessage->document()->documentMargin()) + 4;
    int widest = 0;
    for (const QString& line : lines_)
        widest = std::max(widest, fm.horizontalAdvance(line));
    // Without a screen the cap is 4 × 452 = 1808.
    int maxWidth = 4 * BoxWidth;
    if (const QScreen* screen = this->screen())
        maxWidth = std::max(BoxWidth, int(screen->availableGeometry().width() * MaxScreenShare));
    const int w = std::clamp(textLeft + widest + pad + Margin, BoxWidth, maxWidth);
    const int textWidth = w - textLeft - Margin;
    // Height of the text as it wraps at that width.
    int textHeight = 0;
    for (const QString& line : lines_)
        textHeight += fm.boundingRect(QRect(0, 0, textWidth - pad, 1 << 20), Qt::TextWordWrap, line.isEmpty() ? QStringLiteral(" ") : line).height();
    textHeight += pad;
    // 153 - 28 - 24 - 8 = 93, so the final height is at least 8 + 93 + 24 + 28 = 153.
    const int minTextHeight = BoxHeight - ButtonHeight - 2 * ButtonGap - Margin;
    textHeight = std::max({textHeight, minTextHeight, imgIcon->isHidden() ? 0 : IconSize + 8});
    const int h = Margin + textHeight + 2 * ButtonGap + ButtonHeight;
    resize(w, h);
    pnlMessage->setGeometry(textLeft, Margin, textWidth, textHeight);
    placeButtons();
}

// For example, "a\r\nb\n" splits into "a\r", "b" and ""; the empty last part is dropped and the
// carriage return chopped, giving "a" and "b". Only one trailing empty part goes, so "a\n\n" keeps
// an empty second line. An empty text gives no lines.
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

// A type with no button set returns false before the box is changed; every other case fills at
// least one button, so shown.first() always exists.
bool TfrmMessageBox::Prepare(const QString& text, const QString& caption, int type)
{
    struct Shown {
        QPushButton* button;
        int message;
    };
    QList<Shown> shown;
    switch (type & msgbox::Buttons::Mask) {
    case msgbox::Buttons::Ok:
        shown = {{btnOK, MsgOk}};
        break;
    case msgbox::Buttons::AbortRetryIgnore:
        shown = {{btnYes, MsgAbort}, {btnNo, MsgRetry}, {btnCancel, MsgIgnore}};
        break;
    case msgbox::Buttons::YesNoCancel:
        shown = {{btnYes, MsgYes}, {btnNo, MsgNo}, {btnCancel, MsgCancel}};
        break;
    case msgbox::Buttons::YesNo:
        shown = {{btnYes1, MsgYes}, {btnNo1, MsgNo}};
        break;
    case msgbox::Buttons::RetryCancel:
        shown = {{btnYes, MsgRetry}, {btnCancel, MsgCancel}};
        break;
    default: return false; // the icon bits above select nothing
    }
    lines_ = SplitLines(text);
    setWindowTitle(caption);
    // Rebuilt from lines_, so carriage returns and a final line feed never reach the memo.
    memMessage->setPlainText(lines_.join('\n'));
    showIcon(type);
    fitToText();
    // Hides all six first, so buttons left over from the previous call do not stay visible.
    for (QPushButton* b : {btnYes, btnNo, btnCancel, btnYes1, btnNo1, btnOK})
        b->setVisible(false);
    for (const Shown& s : shown) {
        s.button->setText(TUtility::GetMessageText(s.message));
        s.button->setVisible(true);
    }
    // Enter presses the first button of the set.
    shown.first().button->setDefault(true);
    return true;
}

// Tests isHidden rather than isVisible, because on the answerer path the box is never shown and
// every button would count as invisible.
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

// On the answerer path FormShow restores and fits the box without showing it, and FormClose saves,
// so both paths keep the same state.
int TfrmMessageBox::Run(const TUtility::Answerer& answerer)
{
    if (answerer) {
        FormShow();
        const QString name = answerer(*this);
        // An answer that is none of the buttons shown leaves the box to the
        // user, as if nobody had answered it.
        if (QPushButton* b = button(name); b && !b->isHidden()) {
            FormClose();
            return b->property("ModalResult").toInt();
        }
    }
    return exec();
}

// exec reaches this, so FormShow also runs on the shown path.
void TfrmMessageBox::showEvent(QShowEvent* e)
{
    FormShow();
    QDialog::showEvent(e);
}

void TfrmMessageBox::FormShow()
{
    // Takes the palette of the parent's top-level window; without a parent the palette stays as it
    // is.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
        setPalette(main->palette());
    RegComps->restore();
    FormSt->restore();
    // The position is the one kept; the size is the text's.
    fitToText();
}

void TfrmMessageBox::FormClose()
{
    // Into the files that may be failing: told by no box of their own, or
    // each box of failed saves would bring the next.
    app::BoxOwnSaves ownSaves;
    RegComps->save();
    FormSt->save();
}

// Every result, by button or by reject, saves the state before closing.
void TfrmMessageBox::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TfrmMessageBox::reject()
{
    // Escape answers Cancel only where a Cancel button is shown.
    if (!btnCancel->isHidden())
        done(msgbox::Answer::Cancel);
}
