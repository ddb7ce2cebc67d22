// The internal-strings editor's Find walk, search by search.
#include "Language/ListFind.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One search: the text, its direction and case option, plus the selection and beep expected after
// it.
struct Step {
    const char* text;
    bool down;
    int selection; // after the search
    bool beep;
    bool matchCase = false;
};

// A named run of searches over one item list, with every step sharing one FindState.
struct FindCase {
    const char* name;
    QStringList items;
    int start; // selection before the first search
    std::vector<Step> steps;
};

// Rows 1, 3 and 5 contain "port" in some case; only rows 1 and 3 contain "Port" exactly.
const QStringList messages{"untitled", "Port open", "Error", "Port closed", "Data", "Checking port", "End"};

// A failed search beeps and selects the last match if there was one, otherwise item 0; an empty
// list keeps -1. With an empty text every item matches, and the first search selects the start
// item itself.
const FindCase cases[] = {
    {"RepeatedDownGoesOnAfterEachMatchThenStaysOnTheLast",
     messages,
     0,
     {{"Port", true, 1, false}, {"Port", true, 3, false}, {"Port", true, 5, false}, {"Port", true, 5, true}}},
    {"AMatchOnTheFirstItemIsPassedByTheNextSearch",
     {"Port A", "x", "Port B"},
     0,
     {{"Port", true, 0, false}, {"Port", true, 2, false}}},
    {"UpFromItemFiveFindsItemZero", {"Port", "a", "b", "c", "d", "e"}, 5, {{"Port", false, 0, false}}},
    {"UpOnTheFirstItemBeeps", messages, 0, {{"Port", false, 0, true}}},
    {"NoMatchGoesBackToTheLastMatch", messages, 0, {{"Error", true, 2, false}, {"Error", true, 2, true}}},
    {"NoMatchWithoutAnEarlierOneGoesToTheFirstItem", messages, 4, {{"zzz", true, 0, true}}},
    {"DownAfterAMatchOnTheLastItemStaysInTheList", {"a", "Port"}, 0, {{"Port", true, 1, false}, {"Port", true, 1, true}}},
    {"NoSelectionStartsAtTheFirstItem", messages, -1, {{"untitled", true, 0, false}}},
    {"MatchCaseComparesAsTheyStand",
     {"PORT", "port"},
     0,
     {{"port", true, 1, false, true}, {"PORT", false, 0, false, true}}},
    {"MatchCaseOffFoldsOnlyLettersAToZ", {"\u00c9CRAN", "\u00e9cran"}, 0, {{"\u00e9cran", true, 1, false}}},
    {"MatchCaseOnFindsNothingInOtherCase", {"Port"}, 0, {{"port", true, 0, true, true}}},
    {"AnEmptyTextMatchesEveryItem", messages, 2, {{"", true, 2, false}, {"", true, 3, false}}},
    {"AnEmptyListBeeps", {}, -1, {{"Port", true, -1, true}, {"Port", false, -1, true}}},
    // The first search up after searches down starts at the last match itself.
    {"TurningUpStartsAtTheLastMatch",
     {"Port a", "b", "Port c", "d"},
     0,
     {{"Port", true, 0, false}, {"Port", true, 2, false}, {"Port", false, 2, false}, {"Port", false, 0, false}}},
};

class ListFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(ListFind, Searches)
{
    const FindCase& c = GetParam();
    // The state lasts across all the steps of a case. That is what lets a repeated search continue
    // after the last match, and a change of direction start at that match.
    language::FindState state;
    int selection = c.start;
    int n = 0;
    for (const Step& s : c.steps) {
        const language::FindOutcome o =
            language::findInList(c.items, selection, {QString::fromUtf8(s.text), s.down, s.matchCase}, state);
        EXPECT_EQ(o.selection, s.selection) << "search " << n;
        EXPECT_EQ(o.beep, s.beep) << "search " << n;
        // found is always the opposite of beep. FindState records as 0 or 1 whether the last
        // search matched and whether it went down.
        EXPECT_EQ(o.found, !s.beep) << "search " << n;
        EXPECT_EQ(state.FindMatched, o.found ? 1 : 0) << "search " << n;
        EXPECT_EQ(state.LastFindDown, s.down ? 1 : 0) << "search " << n;
        // The next search starts from the selection this one produced, as the dialog's next click
        // would.
        selection = o.selection;
        ++n;
    }
}

// Each case's name becomes its test name, so names must be unique and contain only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ListFind, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
