// The page framework's own pieces: entry fields, radio groups, the refusable
// notebook, the focus tracker, the radio-code text and the binding table.
#include "config/model/SectionRegistry.h"
#include "editor/FieldBinding.h"
#include "editor/FocusTracker.h"
#include "editor/MaskEdit.h"
#include "editor/PageNotebook.h"
#include "editor/RadioCodeText.h"
#include "editor/RadioGroup.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace editor;

// Each case types into a fresh MaskEdit and checks the text shown, the value read back and the
// error code. Picture "99" takes two digits, so "123" shows "12". "999" skips the letter in "9x9".
// "KK" takes hex digits in capitals, so "a7z" shows "A7", which reads as 0xA7 = 167. "hh:mm" reads
// "07:45" as 7 * 60 + 45 = 465 minutes, and the incomplete "07:" still reads as 420.
TEST(MaskEdit, PicturesLimitTypingAndReportBadEntries)
{
    // min and max go to setRange. error is the code entryError() should return after typing.
    struct Case {
        const char* picture;
        const char* typed;
        const char* shown;
        int value;
        int min, max;
        int error;
    };
    const Case cases[] = {
        {"99", "123", "12", 12, 0, 20, EntryOk},
        {"99", "25", "25", 25, 0, 20, EntryOutOfRange},
        {"999", "9x9", "99", 99, 0, 999, EntryOk},
        {"KK", "a7z", "A7", 0xA7, 0, 255, EntryOk},
        {"hh:mm", "07:45", "07:45", 7 * 60 + 45, 0, 1439, EntryOk},
        {"hh:mm", "25:00", "25:00", 25 * 60, 0, 1439, EntryOutOfRange},
        {"hh:mm", "07:", "07:", 7 * 60, 0, 1439, EntryIncomplete},
        {"!", "ab-1", "AB-1", 0, 0, 0, EntryOk},
    };
    for (const Case& c : cases) {
        MaskEdit e(QString::fromLatin1(c.picture));
        // The free-text picture "!" gets no range, and its value is never compared. Only its
        // upper-cased text and its error code are checked.
        if (QString::fromLatin1(c.picture) != QLatin1String("!"))
            e.setRange(c.min, c.max);
        QTest::keyClicks(&e, QString::fromLatin1(c.typed));
        EXPECT_EQ(e.text(), QString::fromLatin1(c.shown)) << c.picture << " " << c.typed;
        if (e.picture() != QLatin1String("!")) {
            EXPECT_EQ(e.value(), c.value) << c.picture << " " << c.typed;
        }
        EXPECT_EQ(e.entryError(), c.error) << c.picture << " " << c.typed;
    }
    // setValue formats back through the picture: 0x0C is shown as two hex digits with a leading
    // zero.
    MaskEdit hex(QStringLiteral("KK"));
    hex.setValue(0x0C);
    EXPECT_EQ(hex.text(), QStringLiteral("0C"));
}

// -1 means no item is selected. setItemIndex clamps an index past the end to the last item (7
// gives 2) and turns any negative index into -1 (-5 gives -1).
TEST(RadioGroup, IndexMinusOneAndClamping)
{
    RadioGroup g(QStringLiteral("Mode"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(g.itemIndex(), -1);
    g.setItemIndex(1);
    EXPECT_EQ(g.itemIndex(), 1);
    g.setItemIndex(-1);
    EXPECT_EQ(g.itemIndex(), -1);
    g.setItemIndex(7);
    EXPECT_EQ(g.itemIndex(), 2);
    g.setItemIndex(-5);
    EXPECT_EQ(g.itemIndex(), -1);
    // -2 is neither an index nor -1, so any itemClicked emission would change it.
    int clicked = -2;
    QObject::connect(&g, &RadioGroup::itemClicked, [&](int i) { clicked = i; });
    g.setItemIndex(0);
    EXPECT_EQ(clicked, -2) << "setItemIndex is no click";
    // Replacing the items drops the selection back to -1.
    g.setItems({QStringLiteral("x"), QStringLiteral("y")});
    EXPECT_EQ(g.count(), 2);
    EXPECT_EQ(g.itemIndex(), -1);
}

// The Changing callback decides whether a page switch stands. When it returns false, the notebook
// goes back to page 0 and pageChanged is not emitted. When it returns true, the switch stays and
// is reported once with the new index.
TEST(PageNotebook, ARefusedChangeIsTakenBackUnreported)
{
    PageNotebook nb;
    nb.addTab(new QWidget, QStringLiteral("one"));
    nb.addTab(new QWidget, QStringLiteral("two"));
    bool allow = false;
    QList<int> reported;
    // Both int arguments are ignored. Only the allow flag decides.
    nb.Changing = [&](int, int) { return allow; };
    QObject::connect(&nb, &PageNotebook::pageChanged, [&](int i) { reported << i; });
    nb.setCurrentIndex(1);
    EXPECT_EQ(nb.currentIndex(), 0);
    EXPECT_TRUE(reported.isEmpty());
    allow = true;
    nb.setCurrentIndex(1);
    EXPECT_EQ(nb.currentIndex(), 1);
    EXPECT_EQ(reported, QList<int>{1});
}

// The callback receives the index of the tab whose widget lost focus. liveTab() gives the tab that
// holds focus now.
TEST(FocusTracker, ReportsTheTabTheFocusLeftEvenAfterTheSwitch)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* nb = new QTabWidget;
    auto* outside = new QLineEdit;
    layout->addWidget(nb);
    layout->addWidget(outside);
    auto* t0 = new QWidget;
    auto* e0 = new QLineEdit(t0);
    auto* t1 = new QWidget;
    auto* e1 = new QLineEdit(t1);
    nb->addTab(t0, QStringLiteral("a"));
    nb->addTab(t1, QStringLiteral("b"));
    QList<int> left;
    FocusTracker tracker(nb, nullptr, [&](int tab) { left << tab; });
    window.show();
    // The window is made active so that setFocus on its children produces focus events.
    QApplication::setActiveWindow(&window);
    e0->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(tracker.liveTab(), 0);
    // Focus moving from e0 to the edit outside the notebook reports tab 0.
    outside->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(left, QList<int>{0});
    e0->setFocus();
    // The tab switch happens while e0 still has focus. The report that follows must still name tab
    // 0, the tab focus left, not the tab that is current by then.
    nb->setCurrentIndex(1); // the focus goes after the switch
    e1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(left, (QList<int>{0, 0}));
    EXPECT_EQ(tracker.liveTab(), 1);
}

// A six-byte code with every byte 0xFF is formatted as the given label inside "< >". Any other
// code is formatted as ten hex digits for the first five bytes, a dash, and two hex digits for the
// last byte.
TEST(RadioCodeText, FormatsAndReadsBack)
{
    RadioCode vacant;
    vacant.fill(0xFF);
    EXPECT_EQ(formatRadioCode(vacant, QStringLiteral("Vacant")), QStringLiteral("< Vacant >"));
    EXPECT_EQ(formatRadioCode({0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x0C}, QString()), QStringLiteral("FEDCBA9876-0C"));

    // vacantExtra becomes the sixth byte when the text starts with '<': "<" with 0x00 gives five
    // 0xFF bytes followed by 0x00. Missing hex digits read as F, so "56789" gives 56 78 9F FF FF
    // FF. A non-hex digit, a separator other than '-', a dash before the tenth digit, or more than
    // two digits after it all give nullopt.
    struct Case {
        const char* text;
        std::uint8_t vacantExtra;
        std::optional<RadioCode> expected;
    };
    const Case cases[] = {
        {"< Vacant >", 0xFF, RadioCode{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"<", 0x00, RadioCode{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}},
        {"56789", 0xFF, RadioCode{0x56, 0x78, 0x9F, 0xFF, 0xFF, 0xFF}},
        {"FEDCBA9876-0C", 0xFF, RadioCode{0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x0C}},
        {"fedcba9876-0c", 0xFF, RadioCode{0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x0C}},
        {"FEDCBA9876-", 0xFF, RadioCode{0xFE, 0xDC, 0xBA, 0x98, 0x76, 0xFF}},
        {"12G4", 0xFF, std::nullopt},
        {"FEDCBA9876X0C", 0xFF, std::nullopt},
        {"123-45", 0xFF, std::nullopt},
        {"FEDCBA9876-0C1", 0xFF, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseRadioCode(QString::fromLatin1(c.text), c.vacantExtra), c.expected) << c.text;
}

namespace {
// Item index to stored byte: item 0 stores 0, item 1 stores 1, item 2 stores 21, item 3 stores 31.
constexpr int kModes[] = {0, 1, 21, 31};
// Each row names its control and gives a section and a byte offset. As the tests below read the
// record, the text field keeps its length in byte 0 with the characters from byte 1. The bit field
// is bit 3 of byte 127, the number field is Users byte 114 limited to 0..20, and the choice field
// is byte 126 coded through kModes.
constexpr FieldBinding kRows[] = {
    textField("name", SectionId::AccessGroups, 0, 100),
    checkField("box", SectionId::AccessGroups, 105),
    bitField("bit3", SectionId::AccessGroups, 127, 3),
    numberField("num", SectionId::Users, 114, 0, 20),
    choiceField("mode", SectionId::AccessGroups, 126, kModes),
};

// Every control is a child of root, and its object name equals the name of its binding row.
struct BindingFixture : ::testing::Test {
    QWidget root;
    QLineEdit* name = new QLineEdit(&root);
    QCheckBox* box = new QCheckBox(&root);
    QCheckBox* bit3 = new QCheckBox(&root);
    MaskEdit* num = new MaskEdit(QStringLiteral("99"), &root);
    // Four items, one for each entry of kModes.
    RadioGroup* mode = new RadioGroup(QStringLiteral("Mode"), {"None", "Crow", "Ness", "Visonic"}, &root);
    BindingFixture()
    {
        name->setObjectName("name");
        box->setObjectName("box");
        bit3->setObjectName("bit3");
        num->setObjectName("num");
        mode->setObjectName("mode");
    }
    // All sections are re-initialised before and after each test, so record bytes changed in one
    // test do not carry into the next.
    void SetUp() override { InitialiseAllSections(true); }
    void TearDown() override { InitialiseAllSections(true); }
};
} // namespace

// Showing and then storing with no edit must leave every byte alone, even where the controls
// cannot hold the stored value. That includes a check byte of 5, a choice byte of 7 that no item
// maps to, the other bits of byte 127, unshowable name bytes, and 99 outside the number field's
// 0..20.
TEST_F(BindingFixture, ShowThenStoreKeepsValuesNoControlCanExpress)
{
    AccessGroupRecord& g = AccessGroups.Current()[3];
    g.bytes[105] = 5;    // checked, but not 1
    g.bytes[126] = 7;    // no item maps 7
    g.bytes[127] = 0xA5; // bits besides 3
    std::memset(g.bytes + 1, 0x81, 100); // bytes the code page cannot show
    // The length byte of 4 makes the name four of the 0x81 bytes.
    g.bytes[0] = 4;
    Users.Current()[3].bytes[114] = 99;  // outside the field's range
    const auto before = AccessGroups.Current();
    const auto usersBefore = Users.Current();
    BindingSet set(&root, kRows);
    set.show(3);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(mode->itemIndex(), -1);
    // Nothing was edited after show(), so store() finds no problem and returns nullopt.
    EXPECT_FALSE(set.edited());
    EXPECT_FALSE(set.store(3).has_value());
    // Both whole sections are compared byte for byte against the copies taken before show().
    EXPECT_EQ(std::memcmp(&before, &AccessGroups.Current(), sizeof before), 0);
    EXPECT_EQ(std::memcmp(&usersBefore, &Users.Current(), sizeof usersBefore), 0);
}

// Item 3 stores kModes[3] = 31. Checking bit3 ORs 0x08 into byte 127 and keeps its other bits.
// "Door" stores length 4 in byte 0 and the characters from byte 1. Every other byte of the section
// must match the copy taken before the edits.
TEST_F(BindingFixture, AnEditWritesOnlyItsField)
{
    BindingSet set(&root, kRows);
    set.show(2);
    const auto before = AccessGroups.Current();
    mode->setItemIndex(3);
    bit3->setChecked(true);
    name->setText(QStringLiteral("Door"));
    EXPECT_FALSE(set.store(2).has_value());
    auto expected = before;
    expected[2].bytes[126] = 31;
    expected[2].bytes[127] |= 0x08;
    expected[2].bytes[0] = 4;
    std::memcpy(expected[2].bytes + 1, "Door", 4);
    EXPECT_EQ(std::memcmp(&expected, &AccessGroups.Current(), sizeof expected), 0);

    // 25 is above the field's maximum of 20. store() names the num control with EntryOutOfRange,
    // and Users byte 114 keeps its earlier value.
    num->setText(QStringLiteral("25"));
    const std::optional<EntryProblem> p = set.store(2);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->control->objectName(), QStringLiteral("num"));
    EXPECT_EQ(p->code, EntryOutOfRange);
    EXPECT_EQ(Users.Current()[2].bytes[114], 1) << "a refused entry leaves the field";
}
