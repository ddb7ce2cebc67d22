/*
 * Edits the time-zone record at the shared index. A BindingSet handles the name, the seven day
 * boxes and the invert box, while two TimeOfDayFields handle the start and end times, which are
 * stored as seconds. Show fills the controls, then draws a one-zone week timeline from them into
 * image_ and the TZPict label. Store writes the bindings and then both times, reporting only the
 * first entry problem.
 */
#include "editor/TimeZonesPage.h"

#include "config/model/TimeZoneSection.h"
#include "editor/MaskEdit.h"
#include "editor/PageLayout.h"
#include "editor/PageWidgets.h"
#include "editor/RecordPanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace editor {

namespace {
using R = TimeZoneRecord;
constexpr SectionId S = SectionId::TimeZones;
constexpr const char* kDays[] = {"cbSunday", "cbMonday", "cbTuesday", "cbWednesday",
                                 "cbThursday", "cbFriday", "cbSaturday"};
constexpr const char* kDayCaptions[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Each day box is bound at offset Days + d, in the same Sunday-to-Saturday order as kDays.
constexpr FieldBinding kFields[] = {
    textField("TZDetail", S, R::Name, 100),
    checkField(kDays[0], S, R::Days + 0), checkField(kDays[1], S, R::Days + 1),
    checkField(kDays[2], S, R::Days + 2), checkField(kDays[3], S, R::Days + 3),
    checkField(kDays[4], S, R::Days + 4), checkField(kDays[5], S, R::Days + 5),
    checkField(kDays[6], S, R::Days + 6),
    checkField("TZInvert", S, R::Inverted),
};
} // namespace

TimeZonesPage::TimeZonesPage(QWidget* sheet, const PageContext& context, int* timeZoneIndex)
    : QObject(sheet)
    , ConfigPage(context, timeZoneIndex)
    , start_(makeTimeOfDayEdit(sheet, "TZStart"), R::StartTime)
    , end_(makeTimeOfDayEdit(sheet, "TZEnd"), R::EndTime)
    , image_(TimelineWidth, TimelineHeight, QImage::Format_RGB32)
{
    pnlCurrentTimeZone = new editor::RecordPanel("pnlCurrentTimeZone", QStringLiteral("1"), sheet);
    TZDetail = makeEdit(sheet, "TZDetail", 320);
    TZPict = makeLabel(sheet, "TZPict", QString());
    TZPict->setFixedSize(TimelineWidth, TimelineHeight);

    auto* days = new QHBoxLayout;
    // The day boxes are made here under the kDays names, because the BindingSet built below, and
    // later Show, look controls up by these names.
    for (int d = 0; d < 7; ++d)
        days->addWidget(makeCheck(sheet, kDays[d], QString::fromLatin1(kDayCaptions[d])));
    days->addWidget(makeCheck(sheet, "TZInvert", QStringLiteral("Invert")));
    days->addStretch(1);

    auto* grid = new QGridLayout(sheet);
    grid->addWidget(pnlCurrentTimeZone, 0, 0);
    grid->addWidget(makeLabel(sheet, "lblTZDetail", QStringLiteral("Details")), 0, 1);
    grid->addWidget(TZDetail, 0, 2, 1, 2);
    grid->addLayout(days, 1, 1, 1, 4);
    grid->addWidget(makeLabel(sheet, "lblTZStart", QStringLiteral("Start Time")), 2, 1);
    grid->addWidget(start_.edit(), 2, 2);
    grid->addWidget(makeLabel(sheet, "lblTZEnd", QStringLiteral("End Time")), 3, 1);
    grid->addWidget(end_.edit(), 3, 2);
    grid->addWidget(TZPict, 4, 1, 1, 4);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(4, 1);

    // Built after every bound control exists; the two time edits sit outside kFields and report
    // their own entry errors through the connections below.
    fields_ = std::make_unique<BindingSet>(sheet, kFields);
    for (MaskEdit* e : {start_.edit(), end_.edit()})
        connect(e, &MaskEdit::entryErrorRaised, this,
                [this, e](int code) { reportEntryProblem(EntryProblem{e, code}); });
}

QLabel* TimeZonesPage::RecordPanel() const { return pnlCurrentTimeZone; }
QWidget* TimeZonesPage::DescriptionEdit() const { return TZDetail; }

void TimeZonesPage::Show()
{
    const int i = index();
    const std::uint8_t* rec = recordBytes(S, i);
    // With no record at this index the controls and the picture keep what they showed before.
    if (!rec)
        return;
    pnlCurrentTimeZone->setText(QString::number(i + 1));
    fields_->show(i);
    start_.show(rec);
    end_.show(rec);
    markShown();

    // The timeline follows the controls as the show left them; a day box
    // checked afterwards does not redraw it.
    std::array<const QCheckBox*, 7> days{};
    for (std::size_t d = 0; d < 7; ++d)
        days[d] = static_cast<QCheckBox*>(fields_->control(kDays[d]));
    const TimelineZone zone =
        timelineZoneOf(days, static_cast<QCheckBox*>(fields_->control("TZInvert")), start_, end_);
    // Only one zone is drawn, so image_ holds just this time zone's week.
    drawWeekTimeline(image_, &zone, 1);
    TZPict->setPixmap(QPixmap::fromImage(image_));
}

void TimeZonesPage::Store()
{
    // Without right 18 this page refuses silently.
    if (!showsCurrentRecord() || !mayStore(true))
        return;
    const int i = index();
    std::uint8_t* rec = recordBytes(S, i);
    if (!rec)
        return;
    // Bindings are stored first, then start, then end; each time field is still written after an
    // earlier field failed, and only the first problem in that order is reported.
    std::optional<EntryProblem> problem = fields_->store(i);
    for (TimeOfDayField* f : {&start_, &end_})
        if (const int error = f->store(rec); error && !problem)
            problem = EntryProblem{f->edit(), error};
    reportEntryProblem(problem);
}

// Restores only the TimeZones record at the shown index.
void TimeZonesPage::RestoreDefaults() { TimeZones.RestoreRecord(std::size_t(index())); }

} // namespace editor
