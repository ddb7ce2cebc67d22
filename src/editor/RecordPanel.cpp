/*
 * A sunken, centred label that re-emits every mouse press as mouseDown, with its button and
 * modifiers, before the normal QLabel handling.
 */
#include "editor/RecordPanel.h"

#include <QMouseEvent>

namespace editor {

RecordPanel::RecordPanel(const char* name, const QString& caption, QWidget* parent)
    : QLabel(caption, parent)
{
    setObjectName(QLatin1String(name));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    setMinimumWidth(48);
}

void RecordPanel::mousePressEvent(QMouseEvent* e)
{
    emit mouseDown(e->button(), e->modifiers());
    QLabel::mousePressEvent(e);
}

} // namespace editor
