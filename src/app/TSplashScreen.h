#pragma once
#include <QWidget>

class QFrame;
class QLabel;

// Shown from the main window's creation to the end of its first show; the
// start-up sequence writes its title line (SPText) and status (lblLoadState).
class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget* parent = nullptr);

    QFrame* Panel;
    QLabel* SPText;
    QLabel* lblLoadState;

protected:
    void showEvent(QShowEvent* event) override;
};
