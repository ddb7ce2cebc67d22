/*
 * Puts time settings from several sections on one tab: zone-group entry delays, area exit, stay
 * and chime times, output on, pulse and reset times, and two dialler delays. The widgets are laid
 * out per sub-tab, but binding goes by column: column k holds the fields whose record index is k
 * in every section, so one BindingSet per column shows and stores record k. Show hides entry
 * delays beyond the panel's zone groups, and Store skips those columns. RestoreDefaults goes
 * straight to the sections and bypasses the controls.
 */
#include "editor/TimesPage.h"

#include "config/model/AreaSection.h"
#include "config/model/DiallerSection.h"
#include "config/model/MiscSection.h"
#include "config/model/OutputSection.h"
#include "config/model/ZoneGroupSection.h"
#include "editor/FieldRanges.h"
#include "editor/MaskEdit.h"
#include "editor/PageLayout.h"
#include "editor/PageNotebook.h"
#include "editor/PageWidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace editor {

namespace {
// Indexed by column k for every k below Columns, so Columns must not exceed these 20 names.
constexpr const char* kEntry[] = {"EntDelay1",  "EntDelay2",  "EntDelay3",  "EntDelay4",  "EntDelay5",
                                  "EntDelay6",  "EntDelay7",  "EntDelay8",  "EntDelay9",  "EntDelay10",
                                  "EntDelay11", "EntDelay12", "EntDelay13", "EntDelay14", "EntDelay15",
                                  "EntDelay16", "EntDelay17", "EntDelay18", "EntDelay19", "EntDelay20"};
constexpr const char* kExit[] = {"ExtDelA", "ExtDelB", "ExtDelC", "ExtDelD"};
constexpr const char* kStay[] = {"StyDelA", "StyDelB", "StyDelC", "StyDelD"};
constexpr const char* kKBeep[] = {"KBeepA", "KBeepB", "KBeepC", "KBeepD"};
constexpr const char* kOBeep[] = {"OBeepA", "OBeepB", "OBeepC", "OBeepD"};
constexpr const char* kOnDel[] = {"OnDel1", "OnDel2", "OnDel3", "OnDel4", "OnDel5", "OnDel6", "OnDel7", "OnDel8"};
constexpr const char* kPulse[] = {"Pulse1", "Pulse2", "Pulse3", "Pulse4", "Pulse5", "Pulse6", "Pulse7", "Pulse8"};
constexpr const char* kReset[] = {"Reset1", "Reset2", "Reset3", "Reset4", "Reset5", "Reset6", "Reset7", "Reset8"};

// The fields of column k, with each field's one range (the same as on its own tab).
constexpr auto columnRows(std::size_t k)
{
    // Ten slots is the most any column fills: column 0 has one entry delay, four area, three
    // output and two dialler fields.
    std::array<FieldBinding, 10> rows{};
    std::size_t n = 0;
    rows[n++] = number16Field(kEntry[k], SectionId::ZoneGroups, ZoneGroupRecord::EntryDelay, 0,
                              ranges::TimesZoneEntryDelayMax);
    // Example counts: column 2 gets 1 + 4 + 3 = 8 fields, column 5 gets 1 + 3 = 4, and column 12
    // only its entry delay.
    if (k < 4) {
        rows[n++] = number16Field(kExit[k], SectionId::Areas, AreaRecord::ExitDelay, 0, ranges::AreaDelayMax);
        rows[n++] = number16Field(kStay[k], SectionId::Areas, AreaRecord::StayEntryDelay, 0, ranges::AreaDelayMax);
        rows[n++] = number16Field(kKBeep[k], SectionId::Areas, AreaRecord::ChimeBeepTime, 0, ranges::ChimeTimeMax);
        rows[n++] = number16Field(kOBeep[k], SectionId::Areas, AreaRecord::ChimeOutputTime, 0, ranges::ChimeTimeMax);
    }
    if (k < 8) {
        rows[n++] = number16Field(kOnDel[k], SectionId::Outputs, OutputRecord::OnDelay, 0, ranges::OutputTimeMax);
        rows[n++] = number16Field(kPulse[k], SectionId::Outputs, OutputRecord::PulseTime, 0, ranges::TimesOutputPulseMax);
        rows[n++] = number16Field(kReset[k], SectionId::Outputs, OutputRecord::ResetTime, 0, ranges::OutputTimeMax);
    }
    // The dialler fields ride on column 0, so they are shown and stored with index 0.
    if (k == 0) {
        rows[n++] = number16Field("MainsDel", SectionId::Dialler, DiallerRecord::MainsFailDelay, 0,
                                  ranges::TimesDiallerDelayMax);
        rows[n++] = number16Field("Holdoff", SectionId::Dialler, DiallerRecord::HoldOffDelay, 0,
                                  ranges::TimesDiallerDelayMax);
    }
    return std::pair{rows, n};
}

template <std::size_t... K> constexpr auto allColumns(std::index_sequence<K...>)
{
    return std::array{columnRows(K)...};
}
// Built at compile time as one (rows, count) pair per column; the constructor's span takes only
// the first count rows, so unused default slots are never bound.
constexpr auto kColumns = allColumns(std::make_index_sequence<TimesPage::Columns>());

// A row of fields under column captions 1 .. n (or A .. D).
void fieldRow(QGridLayout* grid, int row, QWidget* parent, const QString& caption, const char* const* names,
              int count)
{
    // The row label is named "lbl" plus the first field's name, for example "lblExtDelA".
    grid->addWidget(makeLabel(parent, QByteArray("lbl").append(names[0]).constData(), caption), row, 0);
    for (int k = 0; k < count; ++k)
        grid->addWidget(makeMask(parent, names[k], "999"), row, k + 1);
}

void columnCaptions(QGridLayout* grid, QWidget* parent, const char* prefix, int count, bool letters)
{
    // Label names run from prefix1 to prefixN, for example "lblTimesArea1"; captions are A to D
    // when letters is set, else 1 to count.
    for (int k = 0; k < count; ++k)
        grid->addWidget(makeLabel(parent, (QByteArray(prefix) + QByteArray::number(k + 1)).constData(),
                                  letters ? QString(QChar('A' + k)) : QString::number(k + 1)),
                        0, k + 1, Qt::AlignHCenter);
}
} // namespace

TimesPage::TimesPage(QWidget* sheet, const PageContext& context)
    : QObject(sheet)
    , ConfigPage(context, nullptr)
{
    PageControl10 = new PageNotebook(sheet);
    PageControl10->setObjectName(QStringLiteral("PageControl10"));
    (new QVBoxLayout(sheet))->addWidget(PageControl10);

    QWidget* groups = subTab(PageControl10, "TabTimesZoneGroups", QStringLiteral("Zone Groups"));
    auto* g = new QGridLayout(groups);
    g->addWidget(makeLabel(groups, "lblEntryDelays", QStringLiteral("Entry Delays")), 0, 0);
    g->addWidget(makeLabel(groups, "lblEntrySeconds", QStringLiteral("Seconds")), 0, 1);
    // Two banks of ten: delay 14 (k = 13) goes to row 1 + 3 = 4, with its label in column 2 and
    // its field in column 3.
    for (int k = 0; k < 20; ++k) {
        // Each label name equals "lbl" plus the kEntry name, and Show relies on that to find and
        // hide it.
        g->addWidget(makeLabel(groups, (QByteArray("lblEntDelay") + QByteArray::number(k + 1)).constData(),
                               QString::number(k + 1)),
                     1 + k % 10, 2 * (k / 10), Qt::AlignRight);
        g->addWidget(makeMask(groups, kEntry[k], "9999"), 1 + k % 10, 1 + 2 * (k / 10));
    }
    g->setRowStretch(11, 1);
    g->setColumnStretch(4, 1);

    QWidget* areas = subTab(PageControl10, "TabTimesAreas", QStringLiteral("Areas"));
    auto* a = new QGridLayout(areas);
    columnCaptions(a, areas, "lblTimesArea", 4, true);
    fieldRow(a, 1, areas, QStringLiteral("Exit Delays"), kExit, 4);
    fieldRow(a, 2, areas, QStringLiteral("Stay Entry Delays"), kStay, 4);
    fieldRow(a, 3, areas, QStringLiteral("Chime Beep Times"), kKBeep, 4);
    fieldRow(a, 4, areas, QStringLiteral("Chime Output Times"), kOBeep, 4);
    // Placed on the Areas tab, but bound in column 0 to the dialler record.
    addNumberRow(a, 5, areas, "MainsDel", "9999", QStringLiteral("MainsFail Reporting Delay"));
    addNumberRow(a, 6, areas, "Holdoff", "9999", QStringLiteral("Dialer Holdoff"));
    a->setRowStretch(7, 1);
    a->setColumnStretch(5, 1);

    QWidget* outputs = subTab(PageControl10, "TabTimesOutputs", QStringLiteral("Outputs"));
    auto* o = new QGridLayout(outputs);
    columnCaptions(o, outputs, "lblTimesOutput", 8, false);
    fieldRow(o, 1, outputs, QStringLiteral("On Delay (Seconds)"), kOnDel, 8);
    fieldRow(o, 2, outputs, QStringLiteral("Pulse (0.1 Sec)"), kPulse, 8);
    fieldRow(o, 3, outputs, QStringLiteral("Reset (Seconds)"), kReset, 8);
    o->setRowStretch(4, 1);
    o->setColumnStretch(9, 1);

    for (std::size_t k = 0; k < columns_.size(); ++k)
        columns_[k] = std::make_unique<BindingSet>(
            sheet, std::span<const FieldBinding>(kColumns[k].first.data(), kColumns[k].second));
    reportEntryErrorsOf(this, sheet);
}

void TimesPage::Show()
{
    // Entry delays beyond the panel's zone groups keep their last content
    // (a panel has at least 10 groups, so every area and output column is shown).
    shownGroups_ = std::min(ctx_.zoneGroupCount(), int(Columns));
    for (int k = 0; k < Columns; ++k) {
        const bool present = k < shownGroups_;
        columns_[std::size_t(k)]->control(kEntry[k])->setVisible(present);
        // The label is the child of the field's parent named "lbl" plus the field name; if none is
        // found, only the field is hidden.
        if (QWidget* label = columns_[std::size_t(k)]->control(kEntry[k])->parentWidget()->findChild<QWidget*>(
                QLatin1String(QByteArray("lbl").append(kEntry[k]))))
            label->setVisible(present);
        // Column k's bindings are shown with record index k in each of their sections.
        if (present)
            columns_[std::size_t(k)]->show(k);
    }
    markShown();
}

void TimesPage::Store()
{
    if (!showsCurrentRecord() || !mayStore(false))
        return;
    std::optional<EntryProblem> problem;
    // Stores only the columns Show displayed, so hidden entry delays are never written from
    // leftover control contents; every shown column is stored, and the first problem found is the
    // one reported.
    for (int k = 0; k < shownGroups_; ++k)
        if (auto p = columns_[std::size_t(k)]->store(k); p && !problem)
            problem = p;
    reportEntryProblem(problem);
}

void TimesPage::RestoreDefaults()
{
    // Only the time fields, straight from the reference copies: nothing runs
    // in between that could store stale controls over them.
    for (int k = 0; k < ctx_.zoneGroupCount() && k < Columns; ++k)
        ZoneGroups.RestoreEntryDelay(std::size_t(k));
    // Areas 0 to 3 and outputs 0 to 7: the same area and output columns Show displays.
    for (std::size_t k = 0; k < 4; ++k)
        Areas.RestoreTimes(k);
    for (std::size_t k = 0; k < 8; ++k)
        Outputs.RestoreTimes(k);
    DiallerOptions.RestoreTimes();
    MiscOptions.RestoreTimes();
}

} // namespace editor
