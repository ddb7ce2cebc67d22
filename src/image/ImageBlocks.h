#pragma once
#include "image/FieldWalker.h"

// The field maps of the image blocks; `base` is the block's image offset.
void WalkBlock0(FieldWalker& w, int base);
void WalkBlock1(FieldWalker& w, int base);
void WalkBlock2(FieldWalker& w, int base);
void WalkBlock3(FieldWalker& w, int base);
void WalkBlock4(FieldWalker& w, int base);
void WalkBlock5(FieldWalker& w, int base);

// 1C: the expander-board byte that the hard-wired zone groups call for,
// written into the miscellaneous record before the fields are packed.
void DecideExpanderBoards(FieldWalker& w);
