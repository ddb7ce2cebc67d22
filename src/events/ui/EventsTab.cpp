/*
 * Builds the Events tab: four hidden list widgets holding the template lists, a hidden location
 * label, and the event table with its model. The model's template function picks EList1, EList2 or
 * EList3 by the current EventListNo. It copies that widget's item texts on each call, so the table
 * shows the widget's present items. RunPrintDialog holds the print dialog step as a function and
 * reports whether the dialog was accepted.
 */
#include "events/ui/EventsTab.h"

#include "events/EventTexts.h"
#include "events/ui/EventTableModel.h"
#include "events/EventState.h"
#include "platform/MessageTexts.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QTableView>

#include <algorithm>

namespace {

QListWidget* hiddenList(QWidget* parent, const char* name, const QStringList& items)
{
    // Parented to the tab, which deletes it along with itself.
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    l->addItems(items);
    l->hide();
    return l;
}

} // namespace

EventsTab::EventsTab(QWidget* tab) : QObject(tab)
{
    setObjectName(QStringLiteral("EventsTab"));
    EList = hiddenList(tab, "EList", events::builtInEList());
    EList1 = hiddenList(tab, "EList1", events::builtInEList1());
    EList2 = hiddenList(tab, "EList2", events::builtInEList2());
    EList3 = hiddenList(tab, "EList3", events::builtInEList3());
    EvLocn = new QLabel(QStringLiteral("Events"), tab);
    EvLocn->setObjectName(QStringLiteral("EvLocn"));
    EvLocn->hide();

    // The model is a child of this object, so the captured this outlives it.
    Model = new EventTableModel([this] { return itemsOf(listFor(events::Events().EventListNo)); }, this);
    EvTable = new QTableView(tab);
    EvTable->setObjectName(QStringLiteral("EvTable"));
    EvTable->setModel(Model);
    EvTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EvTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    EvTable->verticalHeader()->hide();
    EvTable->horizontalHeader()->setObjectName(QStringLiteral("EvCol"));
    EvTable->horizontalHeader()->setStretchLastSection(true);
    // The designed widths, widened where the font needs more room.
    const QFontMetrics fm(EvTable->font());
    const int margin = 2 * fm.averageCharWidth() + 4;
    // Each width is the larger of the designed width and the measured text plus margin. With a
    // margin of 18, an invalid-date message 90 pixels wide makes column 1 108 pixels instead of
    // 82. The details column keeps 539 and stretches.
    const int widths[] = {std::max(49, fm.horizontalAdvance(QStringLiteral("999")) + margin),
                          std::max(82, fm.horizontalAdvance(platform::messageText(platform::own_text::InvalidDate)) + margin),
                          std::max(57, fm.horizontalAdvance(platform::messageText(platform::own_text::InvalidTime)) + margin), 539};
    for (int c = 0; c < 4; ++c)
        EvTable->setColumnWidth(c, widths[c]);
    EvTable->verticalHeader()->setDefaultSectionSize(fm.height() + 6);
    // Only a box layout receives the table, with stretch 1 so it takes the free space.
    if (auto* box = qobject_cast<QBoxLayout*>(tab->layout()))
        box->addWidget(EvTable, 1);

    RunPrintDialog = [](QPrinter& printer, QWidget* owner) {
        QPrintDialog dialog(&printer, owner);
        return dialog.exec() == QDialog::Accepted;
    };
}

QListWidget* EventsTab::listFor(std::uint8_t listNo) const
{
    // Any other number, including 0 before the first decoding, gives EList3.
    switch (listNo) {
    case events::List1:
        return EList1;
    case events::List2:
        return EList2;
    default:
        return EList3;
    }
}

QStringList EventsTab::itemsOf(const QListWidget* list)
{
    QStringList out;
    // A null list gives no rows, so every code falls back to the unknown-event text.
    if (!list)
        return out;
    out.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
