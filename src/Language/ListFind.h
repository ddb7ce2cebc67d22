#pragma once
#include <QString>
#include <QStringList>

// The Find walk of the internal-strings editor over one list of texts,
// without the window: the editor hands in its list, its selection and the
// find dialog's choices, and applies what comes back.
namespace language {

// Remembered between searches; every flag starts at 0.
struct FindState {
    unsigned char FindMatched = 0;          // the last search found an item
    unsigned char LastFindDown = 0;         // direction of the last search, 1 = down
    unsigned char FindDirectionChanged = 0; // this search goes the other way than the one before
};

struct FindRequest {
    QString text;
    bool down = true;
    bool matchCase = false;
};

struct FindOutcome {
    int selection = -1; // the list's selection after the search; -1 for an empty list
    bool found = false; // selection is a match, to be loaded into the editor
    bool beep = false;
};

// Whether item holds text; without match case only the letters A to Z are
// folded, as the editor always compared them. An empty text matches every item.
bool itemMatches(const QString& item, const QString& text, bool matchCase);

// selection: the list's current item, -1 for none.
FindOutcome findInList(const QStringList& items, int selection, const FindRequest& request, FindState& state);

} // namespace language
