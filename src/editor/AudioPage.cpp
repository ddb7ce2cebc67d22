/*
 * Finds which items use a given message number, for the read-only Audio Messages tab. audioUsage
 * scans zone groups, outputs, areas and the miscellaneous record in that order and collects at
 * most Rows matches. Show rebuilds every table row from that list and blanks the rows past its
 * end.
 */
#include "editor/AudioPage.h"

#include "app/TextStateProperties.h"

#include "config/model/AreaSection.h"
#include "config/model/MiscSection.h"
#include "config/model/OutputSection.h"
#include "config/model/ZoneGroupSection.h"
#include "editor/PageWidgets.h"
#include "editor/RecordPanel.h"
#include "platform/MessageTexts.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace editor {

namespace {
// The message rows of the miscellaneous record, as Voice I and II name them.
constexpr const char* kMiscRows[] = {"Pendant Panic", "Panic", "Fire", "Medical", "Low Battery",
                                     "Mains Fail", "Radio Battery Low", "Radio Supervise Fail", "Tamper"};

// p points at a message number byte followed by its three PA flag bytes. A match on number 5 with
// bytes 5, 1, 0, 2 gives the flags true, false, true. Matches after the tenth are dropped, so
// earlier sections take the rows first.
void addUse(std::vector<AudioUse>& out, int number, const QString& text, const std::uint8_t* p)
{
    if (out.size() < std::size_t(AudioPage::Rows) && p[0] == number)
        out.push_back({text, number, {p[1] != 0, p[2] != 0, p[3] != 0}});
}
} // namespace

std::vector<AudioUse> audioUsage(int number, int zoneGroups)
{
    std::vector<AudioUse> out;
    // Only the zone groups the context counts are searched, and never more than 20.
    for (int g = 0; g < zoneGroups && g < 20; ++g)
        addUse(out, number, QStringLiteral("Zone Group %1").arg(g + 1),
               ZoneGroups.Current()[std::size_t(g)].bytes + ZoneGroupRecord::MessageNumber);
    for (std::size_t o = 0; o < 8; ++o) {
        const std::uint8_t* rec = Outputs.Current()[o].bytes;
        addUse(out, number, QStringLiteral("Output %1 On").arg(o + 1), rec + OutputRecord::OnMessage);
        addUse(out, number, QStringLiteral("Output %1 Off").arg(o + 1), rec + OutputRecord::OffMessage);
    }
    for (std::size_t a = 0; a < 4; ++a) {
        const std::uint8_t* rec = Areas.Current()[a].bytes;
        const QChar letter('A' + int(a));
        addUse(out, number, QStringLiteral("Area %1 Armed").arg(letter), rec + AreaRecord::ArmedMessage);
        addUse(out, number, QStringLiteral("Area %1 Disarmed").arg(letter), rec + AreaRecord::DisarmedMessage);
        addUse(out, number, QStringLiteral("Area %1 Stay").arg(letter), rec + AreaRecord::StayMessage);
    }
    // Each miscellaneous message row is labelled by the kMiscRows entry at the same index.
    for (std::size_t k = 0; k < MiscRecord::MessageRowCount; ++k)
        addUse(out, number, QString::fromLatin1(kMiscRows[k]), MiscOptions.Current()[0].bytes + MiscRecord::MessageRow(k));
    return out;
}

AudioPage::AudioPage(QWidget* sheet, const PageContext& context, int* audioIndex)
    : QObject(sheet)
    , ConfigPage(context, audioIndex)
{
    MsgName = makeLabel(sheet, "MsgName", QString());
    // It shows the record's number, set at run time: no translatable text.
    MsgName->setProperty(text_state::NotTranslatedProperty, true);
    pnlCurrentAudio = new editor::RecordPanel("pnlCurrentAudio", QStringLiteral("1"), sheet);
    // The row count is fixed here. Show fills every row, and the user can neither edit nor select
    // cells.
    MTbl = new QTableWidget(Rows, 5, sheet);
    MTbl->setObjectName(QStringLiteral("MTbl"));
    MTbl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MTbl->setSelectionMode(QAbstractItemView::NoSelection);
    const char* columns[][2] = {{"VSeq", "Used by"}, {"VUser", "Message"}, {"VAllowPA", "Allow PA"},
                                {"VPresetPA", "PA Preset"}, {"VRepeatPA", "PA Repeat"}};
    for (int c = 0; c < 5; ++c) {
        auto* head = new QTableWidgetItem(QString::fromLatin1(columns[c][1]));
        // Each header item keeps its column key in UserRole alongside its caption.
        head->setData(Qt::UserRole, QByteArray(columns[c][0]));
        MTbl->setHorizontalHeaderItem(c, head);
    }
    MTbl->horizontalHeader()->setObjectName(QStringLiteral("VColHead"));
    MTbl->horizontalHeader()->setStretchLastSection(true);
    MTbl->verticalHeader()->hide();
    MTbl->setColumnWidth(0, 220);

    auto* grid = new QGridLayout(sheet);
    grid->addWidget(pnlCurrentAudio, 0, 0);
    grid->addWidget(MsgName, 0, 1);
    grid->addWidget(MTbl, 1, 0, 1, 3);
    grid->setColumnStretch(2, 1);
}

QLabel* AudioPage::RecordPanel() const { return pnlCurrentAudio; }

void AudioPage::Show()
{
    // The tab's records are numbered from 1, so index 0 shows message 1.
    const int number = index() + 1;
    pnlCurrentAudio->setText(QString::number(number));
    MsgName->setText(platform::messageText(platform::own_text::AudioMessageTitle, {QString::number(number)}));
    const std::vector<AudioUse> uses = audioUsage(number, ctx_.zoneGroupCount());
    for (int r = 0; r < Rows; ++r) {
        // Rows past the found uses get an empty AudioUse. Its empty text blanks the number column
        // and leaves the flag cells without a check state, so no box is drawn there.
        const AudioUse use = r < int(uses.size()) ? uses[std::size_t(r)] : AudioUse{};
        MTbl->setItem(r, 0, new QTableWidgetItem(use.text));
        MTbl->setItem(r, 1, new QTableWidgetItem(use.text.isEmpty() ? QString() : QString::number(use.number)));
        for (int f = 0; f < 3; ++f) {
            auto* cell = new QTableWidgetItem;
            // The cell is enabled but not user-checkable, so a flag can only reflect the record's
            // value.
            cell->setFlags(Qt::ItemIsEnabled);
            if (!use.text.isEmpty())
                cell->setCheckState(use.flags[std::size_t(f)] ? Qt::Checked : Qt::Unchecked);
            MTbl->setItem(r, 2 + f, cell);
        }
    }
    markShown();
}

// There is nothing to write back; only the permission check runs.
void AudioPage::Store() { mayStore(false); }

} // namespace editor
