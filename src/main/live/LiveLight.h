#pragma once
#include <QColor>
#include <QWidget>

// A status light: shows its lit colour when lit, else its unlit colour.
class LiveLight : public QWidget {
public:
    LiveLight(const QString& name, QColor litColour, QWidget* parent);

    void setLit(bool lit);
    bool isLit() const { return lit_; }
    void setUnlitColour(const QColor& c);
    QColor unlitColour() const { return unlit_; }
    QColor shownColour() const { return lit_ ? lit_colour_ : unlit_; }
    QSize sizeHint() const override { return {14, 14}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor lit_colour_;
    QColor unlit_;
    bool lit_ = false;
};
