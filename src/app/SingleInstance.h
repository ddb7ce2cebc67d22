#pragma once
#include <QObject>
#include <QString>

#include <functional>

namespace platform { class LocalServer; }

// One running copy per user and display, as a search for the window's title
// finds windows on the same desktop only: the first start listens on a local
// socket named after the application title and the display; a later start
// on that display finds it, asks it to come to the front and ends. A copy
// that is ending takes no such request: the later start waits for its end.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // display: the desktop the copy shows on (currentDisplay() by default).
    explicit SingleInstance(const QString& title, QObject* parent = nullptr);
    SingleInstance(const QString& title, const QString& display, QObject* parent = nullptr);

    // The desktop of this process: the window system and its display name
    // (":0" and ":0.0" are one display).
    static QString currentDisplay();
    // What a start that handed over to the running copy tells on standard error.
    QString handOverNotice() const;

    // What the running copy said when a later start asked it to come to the
    // front: its window is on screen, it has none to show, no answer came
    // (it hangs), or it is ending and will not stay. Only the first leaves
    // the user something to look at.
    enum class HandOver { Shown, NoWindow, NoAnswer, Ending };
    HandOver handOver() const { return handOver_; }
    // The process of the running copy, when it could be told (0 otherwise).
    qint64 runningProcess() const { return runningPid_; }
    // What to tell the user in a window when the hand-over left nothing on screen.
    QString noWindowNotice() const;
    // What to tell the user when a copy that was ending is still there after the wait.
    QString endingNotice() const;

    // The running copy: tells whether its window is on screen after a
    // request was served (by default it is).
    void setWindowShown(std::function<bool()> shown) { windowShown_ = std::move(shown); }
    // The running copy: tells whether it is ending (past the point where its
    // end can be called off). Such a copy takes no hand-over: the window it
    // would bring to the front is about to go.
    void setEnding(std::function<bool()> ending) { ending_ = std::move(ending); }
    ~SingleInstance() override;

    // True when this is the only copy (it now listens); false when another
    // copy runs and was asked to come to the front.
    bool tryBecomePrimary();
    // After tryBecomePrimary found a copy that is ending: waits up to
    // timeoutMs for it to end and becomes the only copy then (true). False
    // when it did not end in time, or when another copy took its place and
    // was asked to come to the front (handOver() says which).
    bool becomePrimaryOnceEnded(int timeoutMs);


signals:
    // Another start asked this copy to come to the front.
    void activationRequested();

private:
    bool askRunningCopy();
    QString title_;
    QString display_;
    QString socketPath_; // in the temporary folder
    platform::LocalServer* server_ = nullptr;
    std::function<bool()> windowShown_;
    std::function<bool()> ending_;
    HandOver handOver_ = HandOver::Shown;
    qint64 runningPid_ = 0;
};

// Brings a window to the front, restoring it when it is minimised.
class QWidget;
void bringToFront(QWidget* window);
