#pragma once
#include <QObject>

class QWidget;

// Where the program's dialogs and boxes appear, whether or not a window
// manager looks after them: a dialog is wide enough for its title, lies
// inside the screen's work area (also after it grows), and one that has an
// owner comes up in front of it. Installed once on the application.
class DialogPlacement : public QObject {
    Q_OBJECT
public:
    static void install();

    // Width a window needs to show title whole in its title bar.
    static int widthForTitle(const QWidget* window);
    // Moves (and if need be shrinks) window so its frame lies inside the
    // work area of its screen.
    static void keepOnScreen(QWidget* window);
    // Centres window on its screen's work area, whoever owns it.
    static void centreOnScreen(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
