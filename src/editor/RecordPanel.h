#pragma once
#include <QLabel>

namespace editor {

// The record panel of a page: shows the current record's number and reports
// mouse presses (the right-click jump).
class RecordPanel : public QLabel {
    Q_OBJECT
public:
    RecordPanel(const char* name, const QString& caption, QWidget* parent = nullptr);

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

} // namespace editor
