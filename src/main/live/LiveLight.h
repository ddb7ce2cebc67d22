#pragma once
#include <QColor>
#include <QPixmap>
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
    // The light drawn once for a colour at the light's size (a smoothed
    // circle costs far more to draw than to copy); one for the lit colour,
    // one for the unlit, each drawn again only when what it shows changes.
    struct Face {
        QColor colour;
        QSize size;
        qreal ratio = 0;
        QPixmap picture;
    };
    const QPixmap& face(Face& f, const QColor& colour);

    QColor lit_colour_;
    QColor unlit_;
    bool lit_ = false;
    Face litFace_, unlitFace_;
};
