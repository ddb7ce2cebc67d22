#include "app/FitText.h"

#include <QLabel>

#include <algorithm>

namespace app {

void fitLabelToText(QLabel* label, int maxWidth)
{
    const QFontMetrics fm(label->font());
    const QMargins m = label->contentsMargins();
    const int pad = m.left() + m.right() + 2 * label->margin() + 2;
    const int oneLine = fm.horizontalAdvance(label->text()) + pad;
    const int width = std::min(std::max(oneLine, label->minimumWidth()), maxWidth);
    label->setMinimumWidth(width);
    // A top-level layout does not ask a wrapping label for its height at the
    // width it gets, so the height is set here.
    const int textHeight = fm.boundingRect(QRect(0, 0, width - pad, 1 << 20), Qt::TextWordWrap, label->text()).height();
    label->setMinimumHeight(textHeight + m.top() + m.bottom() + 2 * label->margin());
}

} // namespace app
