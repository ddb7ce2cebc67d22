#include "printing/report/PrintFont.h"

namespace printing {

QFont PrintFont(QFont font, int points)
{
    font.setPointSize(points);
    // Latin text needs no shaping; without it no ligatures are formed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace printing
