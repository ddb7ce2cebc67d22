/*
 * Lets the operator pick a set of the eight time zones as a bit mask, and shows the combined week
 * timeline of the checked zones under the check boxes. The constructor builds the boxes, their
 * context menu and a TimelineStrip. The strip refers to the TZCheck array and repaints from the
 * boxes' states and the shared TimeZones records. An event filter on each box notes which box was
 * pressed or had its menu opened. TimeZoneToConfigure uses that to choose the zone "Configure Time
 * Zone" hands to a TTZConfig editor, and the strip is redrawn once that editor closes.
 */
#include "editor/TfrmTimeZones.h"

#include "app/FormServices.h"
#include "app/TDMod.h"
#include "app/TextStates.h"
#include "app/WindowPosition.h"
#include "config/model/TimeZoneSection.h"
#include "editor/TTZConfig.h"
#include "editor/WeekTimeline.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Message number passed to formServices().messageText for the window title on each show.
constexpr int MsgTimeZones = 281;
constexpr int ZoneCount = 8;

// The strip under the boxes, painted from the boxes and the records each
// time it is shown or told to redraw. In the window's own coordinates it
// spans (6, 76) to (517, 132): baseline 124, slot tops 84.
class TimelineStrip : public QWidget {
public:
    static constexpr int Top = 76;
    static constexpr int Bottom = 132;

    TimelineStrip(const std::array<QCheckBox*, 8>& boxes, QWidget* parent)
        : QWidget(parent)
        , boxes_(boxes)
    {
        setFixedSize(editor::TimelineWidth, Bottom - Top + 1);
    }

    void paint(QPainter& p) const
    {
        p.fillRect(QRect(QPoint(6, 0), QPoint(517, Bottom - Top)), palette().window());
        std::array<editor::TimelineZone, ZoneCount> zones;
        int count = 0;
        // Only checked boxes whose record exists contribute, packed to the front of zones so count
        // is how many are passed on; with nothing checked, count stays 0.
        for (int n = 0; n < ZoneCount; ++n)
            if (boxes_[std::size_t(n)]->isChecked())
                if (const TimeZoneRecord* rec = TimeZoneRecordAt(TimeZones, std::size_t(n)))
                    zones[std::size_t(count++)] = editor::timelineZoneOf(rec->bytes);
        // Positions are relative to the strip's own top: height 56, baseline 48 and slot tops 8,
        // matching the 124 and 84 given in window coordinates above.
        const editor::TimelineGeometry g{Bottom - Top, 0, 124 - Top, 84 - Top, false};
        editor::paintWeekTimeline(p, g, zones.data(), count);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paint(p);
    }

private:
    // A reference to the dialog's TZCheck array rather than a copy, so paint reads the box
    // pointers the dialog holds.
    const std::array<QCheckBox*, 8>& boxes_;
};
} // namespace

TfrmTimeZones::TfrmTimeZones(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmTimeZones"));
    setWindowTitle(QStringLiteral("Time Zones"));

    TZ1 = new QMenu(this);
    TZ1->setObjectName(QStringLiteral("TZ1"));
    TZMenu1 = TZ1->addAction(QStringLiteral("Configure Time Zone"));
    TZMenu1->setObjectName(QStringLiteral("TZMenu1"));
    TZ1->setDefaultAction(TZMenu1);
    Continue1 = TZ1->addAction(QStringLiteral("Continue"));
    Continue1->setObjectName(QStringLiteral("Continue1"));
    connect(TZMenu1, &QAction::triggered, this, &TfrmTimeZones::TZMenu1Click);

    auto* boxes = new QGridLayout;
    // Boxes go four to a row, so box 6 lands at row (6-1)/4 = 1, column (6-1)%4 = 1; the "Tag"
    // property keeps the 1-based number the filter and TimeZoneToConfigure read back.
    for (int n = 1; n <= ZoneCount; ++n) {
        auto* box = new QCheckBox(QStringLiteral("Time Zone %1").arg(n), this);
        box->setObjectName(QStringLiteral("TZCheck%1").arg(n));
        box->setProperty("Tag", n);
        box->installEventFilter(this);
        connect(box, &QCheckBox::clicked, this, &TfrmTimeZones::TZClick);
        TZCheck[std::size_t(n - 1)] = box;
        boxes->addWidget(box, (n - 1) / 4, (n - 1) % 4);
    }
    strip_ = new TimelineStrip(TZCheck, this);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(strip_);
    layout->addLayout(buttons);

    app::joinTranslation(this, QStringLiteral("TZS"), QStringLiteral("TfrmTimeZones"),
                         app::RestoredWithAll | app::ActivatedWithAll | app::SavesOnClose);
    app::keepWindowPosition(this, QStringLiteral("Time Zones"), DMod ? &DMod->RegFile : nullptr);
}

bool TfrmTimeZones::EditMask(const QString& title, std::uint8_t& mask)
{
    setWindowTitle(title);
    // Bit n sets box n+1, so mask 5 checks boxes 1 and 3.
    for (int n = 0; n < ZoneCount; ++n)
        TZCheck[std::size_t(n)]->setChecked((mask >> n) & 1);
    if (exec() != QDialog::Accepted)
        return false;
    mask = GetMask();
    return true;
}

std::uint8_t TfrmTimeZones::GetMask() const
{
    // The reverse of EditMask's loading: with boxes 2 and 8 checked the mask is 2 + 128 = 130.
    std::uint8_t mask = 0;
    for (int n = 0; n < ZoneCount; ++n)
        if (TZCheck[std::size_t(n)]->isChecked())
            mask = std::uint8_t(mask | (1u << n));
    return mask;
}

void TfrmTimeZones::DrawTimeline() { strip_->update(); }

QImage TfrmTimeZones::TimelineImage() const
{
    // Painted off-screen into an image the strip's size; the white fill stays wherever paint's
    // window-coloured rectangle, which starts at x 6, and the timeline do not reach.
    QImage image(strip_->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // strip_ is stored as QWidget*, but the only value ever assigned to it is the TimelineStrip
    // made in the constructor.
    static_cast<TimelineStrip*>(strip_)->paint(p);
    return image;
}

void TfrmTimeZones::showEvent(QShowEvent* event)
{
    // Title and timeline are refreshed on every show, which includes each exec from EditMask.
    FormActivate();
    QDialog::showEvent(event);
}

void TfrmTimeZones::FormActivate()
{
    setWindowTitle(app::formServices().messageText(MsgTimeZones));
    DrawTimeline();
}

void TfrmTimeZones::TZClick() { DrawTimeline(); }

bool TfrmTimeZones::isTranslationGesture(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) const
{
    return button == Qt::RightButton && (modifiers & Qt::ShiftModifier) &&
           app::formServices().hasRight(app::RightAllowTranslation);
}

bool TfrmTimeZones::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QCheckBox*>(watched);
    // A press is only noted; returning false lets the box still toggle as usual.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (box)
            TZCheckMouseDown(box, mouse->button(), mouse->modifiers());
        return false;
    }
    if (event->type() == QEvent::ContextMenu && box) {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        // The translator's gesture opens no menu.
        if (menu->reason() == QContextMenuEvent::Mouse && isTranslationGesture(Qt::RightButton, menu->modifiers()))
            return true;
        // Remembered so TimeZoneToConfigure can find the box when the menu comes from the
        // keyboard, which sends no mouse press.
        menuTag_ = box->property("Tag").toInt();
        TZ1->popup(menu->globalPos());
        return true;
    }
    return false;
}

void TfrmTimeZones::TZCheckMouseDown(QCheckBox* box, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // The translator's gesture (taken by the language manager) is no choice.
    if (isTranslationGesture(button, modifiers))
        return;
    // Set by any button except the translator's gesture, including the right press that comes
    // before a mouse-opened menu, and kept after the dialog closes because the variable is global.
    LastTimeZoneTag = box->property("Tag").toInt();
}



int TfrmTimeZones::TimeZoneToConfigure() const
{
    // Once a box has been pressed, this variable holds its tag from 1 to 8, so the later checks
    // only decide while no box has been pressed with the mouse.
    if (LastTimeZoneTag >= 1 && LastTimeZoneTag <= ZoneCount)
        return LastTimeZoneTag;
    if (menuTag_ >= 1 && menuTag_ <= ZoneCount)
        return menuTag_;
    for (QCheckBox* box : TZCheck)
        if (box->hasFocus())
            return box->property("Tag").toInt();
    return 1;
}

void TfrmTimeZones::TZMenu1Click()
{
    // The editor is made and deleted around one modal Execute, and its returned number goes
    // unused; the strip is redrawn afterwards because the edited records feed the timeline.
    auto* editor = new TTZConfig(this);
    editor->Execute(TimeZoneToConfigure());
    delete editor;
    DrawTimeline();
}
