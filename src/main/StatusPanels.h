#pragma once
#include <QStatusBar>
#include <array>

class QLabel;

// A status bar of five panels (widths 120, 50, 500, 50 and 40 pixels, the
// last centred and raised) that several parts of the program write. A panel
// grows past its width when its text needs it.
class TStatusPanels : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int PanelCount = 5;
    explicit TStatusPanels(QWidget* parent = nullptr);

    void setPanelText(int panel, const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    QString panelText(int panel) const;
    QLabel* panel(int panel) const;

private:
    void fitToText(int panel);
    std::array<QLabel*, PanelCount> panels_{};
};
