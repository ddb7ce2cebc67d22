#include "Language/ListFind.h"

namespace language {

namespace {

QString foldAsciiCapitals(QString s)
{
    for (QChar& c : s)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return s;
}

} // namespace

bool itemMatches(const QString& item, const QString& text, bool matchCase)
{
    if (matchCase)
        return item.contains(text, Qt::CaseSensitive);
    return foldAsciiCapitals(item).contains(foldAsciiCapitals(text), Qt::CaseSensitive);
}

FindOutcome findInList(const QStringList& items, int selection, const FindRequest& request, FindState& state)
{
    const unsigned char down = request.down ? 1 : 0;
    if (down != state.LastFindDown)
        state.FindDirectionChanged = 1;
    state.LastFindDown = down;

    FindOutcome out;
    const int count = static_cast<int>(items.size());
    if (count == 0) {
        out.beep = true;
        return out;
    }
    int at = selection >= 0 && selection < count ? selection : 0;
    // Where a search without a match leaves the selection: on the last match.
    const int back = state.FindMatched ? at : 0;
    const auto matchAt = [&](int i) { return itemMatches(items[i], request.text, request.matchCase); };
    const auto found = [&](int i) {
        state.FindMatched = 1;
        out.selection = i;
        out.found = true;
        return out;
    };
    const auto notFound = [&] {
        out.selection = back;
        out.beep = true;
        return out;
    };

    if (down) {
        // Go on after the last match; after a match on the last item nothing
        // is left to test, and the search ends without one.
        if (state.FindMatched)
            ++at;
        state.FindMatched = 0;
        for (int i = at; i < count; ++i)
            if (matchAt(i))
                return found(i);
        return notFound();
    }

    if (at == 0) {
        out.selection = 0;
        out.beep = true;
        return out;
    }
    if (!state.FindDirectionChanged) {
        if (state.FindMatched)
            --at;
        state.FindMatched = 0;
    }
    state.FindDirectionChanged = 0;
    for (int i = at; i >= 0; --i)
        if (matchAt(i))
            return found(i);
    return notFound();
}

} // namespace language
