#pragma once
class QListWidget;

// The cursor keys of the translator's list editors: moves the list's
// selection one item up (step -1) or down (+1). False, and nothing moved,
// when there is no list or no item that way.
bool selectNeighbourItem(QListWidget* list, int step);
