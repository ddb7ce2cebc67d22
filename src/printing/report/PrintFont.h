#pragma once
#include <QFont>

namespace printing {

// The font a printout draws its texts in: the given one at that size, with
// letters never joined into one glyph (a font's "ff" or "fi"), so that the
// printed text reads back, searches and copies as the letters it was made of.
QFont PrintFont(QFont font, int points);

} // namespace printing
