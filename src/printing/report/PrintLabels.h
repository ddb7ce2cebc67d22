#pragma once
#include <QString>
#include <QStringList>
#include <array>

// The fourteen print-label lists: the general list, then one list per report
// in report order. Item 0 of a report list is that report's title.
namespace printing {

enum LabelList : int {
    PList = 0,
    MiscPrnt,
    UsePrnt,
    AcxPrnt,
    GroupPrnt,
    ZonePrnt,
    AreaPrnt,
    OutsPrnt,
    KbdsPrnt,
    TznPrnt,
    TimPrnt,
    NumbPrnt,
    ScenPrnt,
    DialPrnt,
    LabelListCount
};

// Items of the general list.
enum GeneralLabel : int { PageTitle = 0, PageWord = 1, PrintedWord = 2 };

// The control name of a list ("MiscPrnt"), the key of its stored items.
const char* LabelListName(int list);
QStringList BuiltInLabelList(int list);

// One copy of all fourteen lists, as a print job takes it.
struct PrintLabelSet {
    std::array<QStringList, LabelListCount> lists;

    static PrintLabelSet BuiltIn();
    // An item that is not there reads as an empty text.
    QString label(int list, int item) const;
};

} // namespace printing
