// The time-zone selector and editor: the mask in and out, the selector's
// strip of the zones checked, the editor's navigation, Default, Cancel and
// the store permission, and which zone the editor opens on.
#include "app/FakeFormServices.h"
#include "config/model/SectionRegistry.h"
#include "editor/MaskEdit.h"
#include "editor/TTZConfig.h"
#include "editor/TfrmTimeZones.h"
#include "editor/TimeOfDayField.h"
#include "editor/WeekTimeline.h"
#include "operators/Rights.h"
#include "support/NextModal.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Writes time zone n, counted from 1, straight into its record. The seven day flags are cleared
// and the listed days set, with day 0 as Sunday and day 1 as Monday (see the editor test). Start
// and end are stored as 32-bit seconds, low byte first: 8 * 3600 = 28800 = 0x7080 is stored as 80
// 70 00 00.
void setZone(int n, std::initializer_list<int> days, bool invert, int start, int end)
{
    auto& r = TimeZones.Current()[std::size_t(n - 1)].bytes;
    std::fill(r + TimeZoneRecord::Days, r + TimeZoneRecord::Days + 7, 0);
    for (int d : days)
        r[TimeZoneRecord::Days + d] = 1;
    r[TimeZoneRecord::Inverted] = invert;
    for (int k = 0; k < 4; ++k) {
        r[TimeZoneRecord::StartTime + k] = std::uint8_t(start >> (8 * k));
        r[TimeZoneRecord::EndTime + k] = std::uint8_t(end >> (8 * k));
    }
}

// Dark pixels of day d's slot columns at the height of the slot lines.
int markedColumns(const QImage& image, int day, int y)
{
    // Each slot of a day has its own column from slotColumn. A column counts as marked when its
    // pixel on row y has a gray level below 128.
    int n = 0;
    for (int s = 0; s < editor::TimelineSlots; ++s)
        n += qGray(image.pixel(editor::slotColumn(day, s), y)) < 128;
    return n;
}

// Each test starts from freshly initialised sections. The rights include ChangeConfiguration so
// the editor accepts edits. LastTimeZoneTag is a global the selector sets and the tests check, so
// it is reset on both ends.
struct TimeZoneDialogs : ::testing::Test {
    FakeFormServices services;
    std::unique_ptr<TfrmTimeZones> selector;

    void SetUp() override
    {
        InitialiseAllSections(true);
        // Message 281 supplies the window title that the caption check expects.
        services.messages[281] = QStringLiteral("Time Zones");
        services.rights = {operators::ChangeConfiguration};
        LastTimeZoneTag = 0;
        selector = std::make_unique<TfrmTimeZones>();
    }
    void TearDown() override
    {
        selector.reset();
        LastTimeZoneTag = 0;
        InitialiseAllSections(true);
    }
    // Clicks only when the state differs, so the change arrives through the box's click path, the
    // same as a user's click.
    static void setChecked(QCheckBox* box, bool on)
    {
        if (box->isChecked() != on)
            box->click();
    }
    // Everything is selected first, so the typed text replaces the field's contents instead of
    // being added to them.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

} // namespace

// Box n stands for bit n - 1 of the mask: 0x81 is boxes 1 and 8, and clicking both gives 0x00.
// Clicking boxes 2 and 5 on an empty mask gives 0x02 | 0x10 = 0x12. With Cancel (BitBtn2),
// EditMask returns false and the mask keeps its old value even though box 3 was clicked.
TEST_F(TimeZoneDialogs, EditMaskShowsTheMaskAndTakesTheBoxesOnlyOnOk)
{
    struct Case {
        std::uint8_t mask;
        std::vector<int> clicks; // boxes 1 to 8
        bool ok;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {0x81, {}, true, 0x81},
        {0x81, {1, 8}, true, 0x00},
        {0x81, {3}, false, 0x81},
        {0x00, {2, 5}, true, 0x12},
    };
    for (const Case& c : cases) {
        QString caption;
        std::uint8_t shown = 0;
        // The handler runs while the selector is open modally. It records the title and the mask
        // shown at that moment, then clicks the boxes and closes the dialog.
        onNextModal([&](QWidget* w) {
            caption = w->windowTitle();
            shown = selector->GetMask();
            for (int n : c.clicks)
                selector->TZCheck[std::size_t(n - 1)]->click();
            (c.ok ? selector->BitBtn1 : selector->BitBtn2)->click();
        });
        std::uint8_t mask = c.mask;
        EXPECT_EQ(selector->EditMask(QStringLiteral("Automatic Time Zones"), mask), c.ok);
        EXPECT_EQ(mask, c.expected) << int(c.mask);
        EXPECT_EQ(shown, c.mask);
        // The title given is replaced by the window's own on activation.
        EXPECT_EQ(caption, QStringLiteral("Time Zones"));
    }
}

TEST_F(TimeZoneDialogs, TheStripShowsWhenAnyCheckedZoneIsActive)
{
    // Zone 3: Monday 08:00 to 17:00 (slots 24 to 50); zone 5: Wednesday, inverted 00:00 to 12:00.
    setZone(3, {1}, false, 8 * 3600, 17 * 3600);
    setZone(5, {3}, true, 0, 12 * 3600);
    setZone(6, {1}, false, 20 * 3600, 21 * 3600);
    // slotY is the row of the slot marks and baseY the row of the baseline, both in image
    // coordinates.
    const int slotY = 100 - 76, baseY = 124 - 76;
    auto columns = [&](int day) { return markedColumns(selector->TimelineImage(), day, slotY); };

    // Nothing checked: only the day separators, no baseline.
    for (QCheckBox* b : selector->TZCheck)
        b->setChecked(false);
    QImage none = selector->TimelineImage();
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(markedColumns(none, d, slotY), 0);
    // With nothing checked, a day-separator pixel is still dark.
    EXPECT_LT(qGray(none.pixel(6 + 73 * 2, slotY)), 128);
    // With nothing checked, there is no baseline under Monday.
    EXPECT_GT(qGray(none.pixel(editor::slotColumn(1, 10), baseY)), 128);

    // Box 3 shows zone 3. From 08:00 to 17:00 at three slots an hour, that is slots 24 to 50,
    // which is 27 columns. Slot 51, which starts at 17:00, stays clear.
    selector->TZCheck[2]->setChecked(true);
    EXPECT_EQ(columns(1), 27);
    const QImage three = selector->TimelineImage();
    EXPECT_LT(qGray(three.pixel(editor::slotColumn(1, 24), slotY)), 128);
    EXPECT_LT(qGray(three.pixel(editor::slotColumn(1, 50), slotY)), 128);
    EXPECT_GT(qGray(three.pixel(editor::slotColumn(1, 51), slotY)), 128);
    // The baseline runs under the days a checked zone is active on only.
    EXPECT_LT(qGray(three.pixel(editor::slotColumn(1, 60), baseY)), 128);
    // Tuesday has no checked zone, so it has no baseline.
    EXPECT_GT(qGray(three.pixel(editor::slotColumn(2, 60), baseY)), 128);
    for (int d : {0, 2, 3, 4, 5, 6})
        EXPECT_EQ(columns(d), 0) << d;

    // Zones are drawn over each other.
    selector->TZCheck[4]->setChecked(true);
    selector->TZCheck[5]->setChecked(true);
    EXPECT_EQ(columns(1), 27 + 3);
    EXPECT_EQ(columns(3), 36);
}

// Right-clicking box 3 sets the tag to 3, and TZMenu1 opens the editor on zone 3. The edits are
// written to the record when Done is pressed. The selector's strip, read once the editor has
// closed, shows the new Monday span because box 3 is checked (mask 0x04).
TEST_F(TimeZoneDialogs, AnEditInTheEditorLandsInTheRecordAndTheStripShowsIt)
{
    std::uint8_t mask = 0x04;
    QImage strip;
    onNextModal([&](QWidget*) {
        // A right press on box 3 marks it as the one to configure.
        QTest::mousePress(selector->TZCheck[2], Qt::RightButton);
        QTest::mouseRelease(selector->TZCheck[2], Qt::RightButton);
        EXPECT_EQ(LastTimeZoneTag, 3);
        // This handler is registered before trigger() because the editor runs modally inside
        // trigger(), and trigger() returns only after the editor has closed.
        onNextModal([&](QWidget* w) {
            auto* e = qobject_cast<TTZConfig*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->windowTitle(), QStringLiteral("Time Zone Configuration"));
            EXPECT_EQ(e->TZName->text(), QStringLiteral("Time Zone 3"));
            for (QCheckBox* b : {e->Sunday, e->Monday, e->Tuesday, e->Wednesday, e->Thursday, e->Friday, e->Saturday})
                setChecked(b, b == e->Monday);
            setChecked(e->TZInvert, false);
            type(e->TZStart, QStringLiteral("08:00"));
            type(e->TZEnd, QStringLiteral("17:00"));
            type(e->TZDetail, QStringLiteral("Office"));
            // TZInfoChange is called directly so the picture reflects the typed values before the
            // column counts.
            e->TZInfoChange();
            EXPECT_EQ(markedColumns(e->picture(), 1, 50), 27);
            EXPECT_EQ(markedColumns(e->picture(), 0, 50), 0);
            // The screenshots are saved to the test output directory for inspection and are not
            // compared with anything.
            EXPECT_TRUE(e->grab().save(testOutputDir() + "/timezone-editor.png"));
            e->DoneBtn->click();
        });
        selector->TZMenu1->trigger();
        strip = selector->TimelineImage();
        EXPECT_TRUE(selector->grab().save(testOutputDir() + "/timezone-selector.png"));
        selector->BitBtn1->click();
    });
    // No box was clicked, so OK keeps the mask at 0x04, which is box 3 alone.
    ASSERT_TRUE(selector->EditMask(QStringLiteral("Time Zones When Allowed"), mask));
    EXPECT_EQ(mask, 0x04);

    const TimeZoneRecord& r = TimeZones.Current()[2];
    const std::uint8_t days[] = {0, 1, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(days, days + 7, r.bytes + TimeZoneRecord::Days));
    EXPECT_EQ(r.bytes[TimeZoneRecord::Inverted], 0);
    EXPECT_EQ(editor::readSeconds(r.bytes + TimeZoneRecord::StartTime), 8 * 3600);
    EXPECT_EQ(editor::readSeconds(r.bytes + TimeZoneRecord::EndTime), 17 * 3600);
    // The name is a length byte at offset 0 followed by that many characters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.bytes + 1), r.bytes[0]), "Office");
    // Redrawn as the editor closed: slots 24 to 50 of Monday.
    EXPECT_EQ(markedColumns(strip, 1, 100 - 76), 27);
    EXPECT_EQ(markedColumns(strip, 0, 100 - 76), 0);
}

// Execute(8) opens on zone 8. Next wraps from 8 to 1 and Prev from 1 back to 8. Leaving a zone
// saves it, so "Night" lands in zone 8, and six Prev presses from 8 reach zone 2. Default restores
// zone 2's reference record. Cancel drops the unsaved "Lost", and Execute returns 2, the zone
// shown when the editor closed.
TEST_F(TimeZoneDialogs, NavigationWrapsSavesAndCancelKeepsWhatWasSaved)
{
    // Copied before zone 2 is changed, so the bytes Default restores can be compared with it.
    const TimeZoneSection::Records reference = TimeZones.Current();
    TimeZones.Current()[1].bytes[TimeZoneRecord::Inverted] = 1; // zone 2 differs from its reference
    TTZConfig editor;
    QStringList names;
    onNextModal([&](QWidget*) {
        names << editor.TZName->text();
        editor.NextBtn->click(); // 8 -> 1
        names << editor.TZName->text();
        editor.PrevBtn->click(); // 1 -> 8
        names << editor.TZName->text();
        type(editor.TZDetail, QStringLiteral("Night"));
        editor.PrevBtn->click(); // saves zone 8
        editor.PrevBtn->click();
        editor.PrevBtn->click();
        editor.PrevBtn->click();
        editor.PrevBtn->click();
        editor.PrevBtn->click(); // zone 2
        names << editor.TZName->text();
        editor.DefaultBtn->click();
        type(editor.TZDetail, QStringLiteral("Lost"));
        editor.CancelBtn->click();
    });
    EXPECT_EQ(editor.Execute(8), 2);
    EXPECT_EQ(names, (QStringList{"Time Zone 8", "Time Zone 1", "Time Zone 8", "Time Zone 2"}));
    const TimeZoneRecord& eight = TimeZones.Current()[7];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(eight.bytes + 1), eight.bytes[0]), "Night");
    // Default brought zone 2's reference back; Cancel did not save the name typed after it.
    EXPECT_TRUE(std::equal(reference[1].bytes, reference[1].bytes + sizeof reference[1].bytes,
                           TimeZones.Current()[1].bytes));
    for (int i : {0, 2, 3, 4, 5, 6})
        EXPECT_TRUE(std::equal(reference[std::size_t(i)].bytes, reference[std::size_t(i)].bytes + 117,
                               TimeZones.Current()[std::size_t(i)].bytes))
            << i;
}

// Without ChangeConfiguration, Default is disabled, the text fields are read-only and the check
// boxes are disabled. setText still changes a read-only line edit, yet neither Next nor Done
// writes anything. Execute(4) followed by one Next returns 5.
TEST_F(TimeZoneDialogs, WithoutRight18TheEditorOnlyShows)
{
    services.rights.clear();
    const TimeZoneSection::Records before = TimeZones.Current();
    TTZConfig editor;
    onNextModal([&](QWidget*) {
        EXPECT_FALSE(editor.DefaultBtn->isEnabled());
        EXPECT_TRUE(editor.TZDetail->isReadOnly());
        EXPECT_TRUE(editor.TZStart->isReadOnly());
        EXPECT_FALSE(editor.Monday->isEnabled());
        EXPECT_FALSE(editor.TZInvert->isEnabled());
        // Still nothing is written, whatever the controls come to hold.
        editor.TZDetail->setText(QStringLiteral("Changed"));
        editor.TZEnd->setText(QStringLiteral("12:00"));
        editor.NextBtn->click();
        editor.DefaultBtn->click();
        editor.DoneBtn->click();
    });
    EXPECT_EQ(editor.Execute(4), 5);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(std::equal(before[i].bytes, before[i].bytes + 117, TimeZones.Current()[i].bytes)) << i;
}

// A start of 25:00 makes Done refuse: the editor stays visible, and exactly one message box
// appears, its text starting with the control name. Cancel then closes it with zone 4 unchanged.
TEST_F(TimeZoneDialogs, ABadTimeIsReportedAndOkStaysOpen)
{
    const TimeZoneSection::Records before = TimeZones.Current();
    TTZConfig editor;
    bool stillOpen = false;
    onNextModal([&](QWidget*) {
        editor.TZStart->setText(QStringLiteral("25:00"));
        editor.DoneBtn->click();
        stillOpen = editor.isVisible();
        editor.CancelBtn->click();
    });
    editor.Execute(4);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_TRUE(services.boxes[0].text.startsWith(QStringLiteral("TZStart: ")));
    EXPECT_TRUE(std::equal(before[3].bytes, before[3].bytes + 117, TimeZones.Current()[3].bytes));
}

// The zone to configure comes from the last box pressed, or from the focused box when the menu key
// is used, and it is 1 before either. A Shift + right press made with the AllowTranslationMenu
// right leaves the tag at 0, while a left press on box 7 sets it to 7.
TEST_F(TimeZoneDialogs, TheEditorOpensOnAValidZoneFromTheKeyboard)
{
    // Before any mouse press and with no box in focus: time zone 1.
    EXPECT_EQ(selector->TimeZoneToConfigure(), 1);
    selector->show();
    // The menu key on the focused box 5 opens its menu; the editor shows zone 5.
    selector->TZCheck[4]->setFocus();
    // The Keyboard reason makes this event look like the menu key rather than a mouse press.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(2, 2), selector->TZCheck[4]->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(selector->TZCheck[4], &key);
    EXPECT_TRUE(selector->TZ1->isVisible());
    // The popup is hidden once its visibility has been checked, and the choice is then made by
    // triggering TZMenu1 directly.
    selector->TZ1->hide();
    QString shown;
    onNextModal([&](QWidget* w) {
        shown = static_cast<TTZConfig*>(w)->TZName->text();
        static_cast<TTZConfig*>(w)->CancelBtn->click();
    });
    selector->TZMenu1->trigger();
    EXPECT_EQ(shown, QStringLiteral("Time Zone 5"));
    // A translator's Shift + right press is no choice of a box.
    services.rights.insert(operators::AllowTranslationMenu);
    QTest::mousePress(selector->TZCheck[6], Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(LastTimeZoneTag, 0);
    QTest::mousePress(selector->TZCheck[6], Qt::LeftButton);
    EXPECT_EQ(LastTimeZoneTag, 7);
    EXPECT_EQ(selector->TimeZoneToConfigure(), 7);
    selector->hide();
}
