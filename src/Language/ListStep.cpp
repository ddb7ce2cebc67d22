/*
 * Moves a list's current row by step within bounds; with no selection, -1 plus 1 selects row 0.
 */
#include "Language/ListStep.h"

#include <QListWidget>

bool selectNeighbourItem(QListWidget* list, int step)
{
    if (!list)
        return false;
    const int next = list->currentRow() + step;
    if (next < 0 || next >= list->count())
        return false;
    list->setCurrentRow(next);
    return true;
}
