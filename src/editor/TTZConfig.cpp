/*
 * A modal dialog for editing the eight time-zone records one at a time, with index_ as the
 * position every step shares. Execute picks the starting record. ShowTimeZone fills the bound
 * fields and the two time edits from that record and redraws the week timeline. SaveTimeZone
 * writes them back only when the operator may change the configuration. Previous and Next save and
 * then move with wrap-around, Default restores the reference record, and OK closes only when the
 * save succeeds.
 */
#include "editor/TTZConfig.h"

#include "app/FormServices.h"
#include "app/TextStates.h"
#include "config/model/TimeZoneSection.h"
#include "editor/ConfigPage.h"
#include "editor/FieldBinding.h"
#include "editor/MaskEdit.h"
#include "editor/PageWidgets.h"
#include "editor/WeekTimeline.h"
#include "operators/Rights.h"
#include "platform/MessageCodes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using R = TimeZoneRecord;
using editor::SectionId;
constexpr SectionId S = SectionId::TimeZones;
// Positions here run 0 to 7 for records shown to the operator as 1 to 8.
constexpr int ZoneCount = 8;

// Each name is the object name of a control the constructor creates; the day boxes map to seven
// consecutive bytes from R::Days, Sunday first.
constexpr editor::FieldBinding kFields[] = {
    editor::textField("TZDetail", S, R::Name, 100),
    editor::checkField("Sunday", S, R::Days + 0),    editor::checkField("Monday", S, R::Days + 1),
    editor::checkField("Tuesday", S, R::Days + 2),   editor::checkField("Wednesday", S, R::Days + 3),
    editor::checkField("Thursday", S, R::Days + 4),  editor::checkField("Friday", S, R::Days + 5),
    editor::checkField("Saturday", S, R::Days + 6),  editor::checkField("TZInvert", S, R::Inverted),
};

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Keeps these buttons from becoming the dialog's Enter target when they take focus.
    b->setAutoDefault(false);
    return b;
}
} // namespace

TTZConfig::TTZConfig(QWidget* owner)
    : app::TranslatableDialog(QStringLiteral("Time Zone Configuration"), QStringLiteral("TIME ZONES"),
                              QStringLiteral("TTZConfig"), QStringLiteral("TZs"), owner)
{
    using namespace editor;
    setObjectName(QStringLiteral("TZConfig"));
    setWindowTitle(QStringLiteral("Time Zone Configure"));
    TZName = makeLabel(this, "TZName", QString());
    QFont bold = TZName->font();
    bold.setBold(true);
    TZName->setFont(bold);
    ZonLab = makeLabel(this, "ZonLab", QStringLiteral("Time Zone"));
    // ZonLab is never shown; its text, which translation can change, prefixes the record number in
    // TZName.
    ZonLab->setVisible(false);
    DescLab = makeLabel(this, "DescLab", QStringLiteral("Description"));
    TZDetail = makeEdit(this, "TZDetail", 360);
    TZDetail->setToolTip(QStringLiteral("Description of the Time Zone"));
    const auto day = [this](const char* name) {
        QCheckBox* c = makeCheck(this, name, QString::fromLatin1(name));
        c->setToolTip(QStringLiteral("Which Days is this Zone Active"));
        return c;
    };
    Sunday = day("Sunday");
    Monday = day("Monday");
    Tuesday = day("Tuesday");
    Wednesday = day("Wednesday");
    Thursday = day("Thursday");
    Friday = day("Friday");
    Saturday = day("Saturday");
    TZInvert = makeCheck(this, "TZInvert", QStringLiteral("Invert"));
    TZInvert->setToolTip(QStringLiteral("Invert the Operation of the Time Zone"));
    LabStart = makeLabel(this, "LabStart", QStringLiteral("Start Time"));
    TZStart = makeTimeOfDayEdit(this, "TZStart", QStringLiteral("Time Zones Start at 00 Secs"));
    LabEnd = makeLabel(this, "LabEnd", QStringLiteral("End Time"));
    TZEnd = makeTimeOfDayEdit(this, "TZEnd", QStringLiteral("Time Zones End at 59 Secs"));
    TZPict = makeLabel(this, "TZPict", QString());
    // The picture label and image_ share the timeline's fixed size, so the drawn image fills the
    // label exactly.
    TZPict->setFixedSize(TimelineWidth, TimelineHeight);
    image_ = QImage(TimelineWidth, TimelineHeight, QImage::Format_RGB32);
    PrevBtn = makeButton(this, "PrevBtn", QStringLiteral("Previous"));
    NextBtn = makeButton(this, "NextBtn", QStringLiteral("Next"));
    DefaultBtn = makeButton(this, "DefaultBtn", QStringLiteral("Default"));
    DoneBtn = makeButton(this, "DoneBtn", QStringLiteral("OK"));
    CancelBtn = makeButton(this, "CancelBtn", QStringLiteral("Cancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(DescLab, 0, 0);
    grid->addWidget(TZDetail, 0, 1, 1, 3);
    grid->addWidget(LabStart, 1, 0);
    grid->addWidget(TZStart, 1, 1);
    grid->addWidget(LabEnd, 1, 2);
    grid->addWidget(TZEnd, 1, 3);
    grid->setColumnStretch(4, 1);
    auto* dayRow = new QHBoxLayout;
    // Invert sits in the same row as the days and, like them, redraws the timeline when clicked.
    for (QCheckBox* c : {Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, TZInvert})
        dayRow->addWidget(c);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {PrevBtn, NextBtn, DefaultBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(DoneBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TZName);
    layout->addLayout(grid);
    layout->addLayout(dayRow);
    layout->addWidget(TZPict);
    layout->addLayout(buttons);

    fields_ = std::make_unique<BindingSet>(this, kFields);
    start_ = std::make_unique<TimeOfDayField>(TZStart, R::StartTime);
    end_ = std::make_unique<TimeOfDayField>(TZEnd, R::EndTime);

    for (QCheckBox* c : {Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, TZInvert})
        connect(c, &QCheckBox::clicked, this, &TTZConfig::TZInfoChange);
    connect(PrevBtn, &QPushButton::clicked, this, &TTZConfig::PrevBtnClick);
    connect(NextBtn, &QPushButton::clicked, this, &TTZConfig::NextBtnClick);
    connect(DefaultBtn, &QPushButton::clicked, this, &TTZConfig::DefaultBtnClick);
    connect(DoneBtn, &QPushButton::clicked, this, &TTZConfig::DoneBtnClick);
    // Cancel closes without saving this record; records already saved by Previous or Next keep
    // their changes.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Made for one use: none of the program-wide text operations reach it,
    // so it takes its texts itself (its close saves them, as every
    // translatable dialog's does).
    app::joinTranslation(this, captionSection_, hintSection_, 0);
    app::formServices().restoreTextState(this, captionSection_, hintSection_);
}

TTZConfig::~TTZConfig() = default;

std::array<const QCheckBox*, 7> TTZConfig::days() const
{
    return {Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday};
}

bool TTZConfig::mayChange() const { return app::formServices().hasRight(operators::ChangeConfiguration); }

int TTZConfig::Execute(int number)
{
    // Opened before any box was pressed there is no number: show the first.
    index_ = number >= 1 && number <= ZoneCount ? number - 1 : 0;
    ShowTimeZone();
    if (exec() == QDialog::Accepted)
        SaveTimeZone();
    return index_ + 1;
}

void TTZConfig::FormShow() { FormActivate(); }

void TTZConfig::FormActivate()
{
    setWindowTitle(Form->text());
    // Without right 18 the fields only show: an edit that would not be
    // saved is not offered.
    const bool change = mayChange();
    DefaultBtn->setEnabled(change);
    TZDetail->setReadOnly(!change);
    TZStart->setReadOnly(!change);
    TZEnd->setReadOnly(!change);
    for (QCheckBox* c : {Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, TZInvert})
        c->setEnabled(change);
}

void TTZConfig::ShowTimeZone()
{
    // With no record at index_, nothing on the dialog changes.
    const TimeZoneRecord* rec = TimeZoneRecordAt(TimeZones, std::size_t(index_));
    if (!rec)
        return;
    // E.g. "Time Zone 3" for index 2, using whatever text ZonLab currently holds.
    TZName->setText(ZonLab->text() + QLatin1Char(' ') + QString::number(index_ + 1));
    fields_->show(index_);
    start_->show(rec->bytes);
    end_->show(rec->bytes);
    DrawTimeZoneTimeline();
}

bool TTZConfig::SaveTimeZone()
{
    // Without the right nothing is written and the result is success, so OK, Previous and Next
    // still work.
    if (!mayChange())
        return true;
    TimeZoneRecord* rec = TimeZoneRecordAt(TimeZones, std::size_t(index_));
    if (!rec)
        return true;
    // Every field is still stored and only the first problem is reported: a binding's problem
    // comes before either time's, and the start time's before the end time's.
    std::optional<editor::EntryProblem> problem = fields_->store(index_);
    for (editor::TimeOfDayField* f : {start_.get(), end_.get()})
        if (const int error = f->store(rec->bytes); error && !problem)
            problem = editor::EntryProblem{f->edit(), error};
    if (problem) {
        app::FormServices& s = app::formServices();
        s.showMessageBox(editor::entryProblemText(*problem), s.messageText(msgbox::Caption::Error),
                         msgbox::Buttons::Ok | msgbox::Icon::Warning);
    }
    return !problem;
}

void TTZConfig::DrawTimeZoneTimeline()
{
    // One zone is drawn, made from the seven day boxes, the Invert box and both time fields.
    const editor::TimelineZone zone = editor::timelineZoneOf(days(), TZInvert, *start_, *end_);
    editor::drawWeekTimeline(image_, &zone, 1);
    TZPict->setPixmap(QPixmap::fromImage(image_));
}

void TTZConfig::TZInfoChange() { DrawTimeZoneTimeline(); }

void TTZConfig::moveTo(int index)
{
    // Wraps both ways: from index 0, Previous gives (-1 + 8) % 8 = 7, and Next from 7 gives 0.
    index_ = (index + ZoneCount) % ZoneCount;
    ShowTimeZone();
    TZDetail->setFocus();
}

void TTZConfig::PrevBtnClick()
{
    SaveTimeZone();
    // Moves whether or not the save succeeded; a rejected entry is reported, then replaced by the
    // next record's values.
    moveTo(index_ - 1);
}

void TTZConfig::NextBtnClick()
{
    SaveTimeZone();
    moveTo(index_ + 1);
}

void TTZConfig::DefaultBtnClick()
{
    if (!mayChange())
        return;
    // Restores only the current record; moveTo(index_) then reshows it with the reference values.
    TimeZones.RestoreRecord(std::size_t(index_));
    moveTo(index_);
}

void TTZConfig::DoneBtnClick()
{
    // A bad time keeps the window open to be put right, so that OK never
    // closes over an entry it did not take.
    if (SaveTimeZone())
        accept();
}
