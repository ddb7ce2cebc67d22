#pragma once
// Every modal window a GUI test opens is one it expects: a message box its
// answerer answers (TUtility::setMessageBoxAnswerer), a window onNextModal
// drives, or one opened while a ModalWindowsDriven lives. Any other ends the
// test process at once, naming the window, instead of leaving the test to
// wait on it until the time-out.

class QWidget;

// Watches every window that shows from now on; the GUI tests' main calls it.
void guardModalWindows();

// Ends the test process at once, naming the modal window and why nothing answers it.
[[noreturn]] void failOnModalWindow(const QWidget& window, const char* why);

// One modal window, about to open, that the test drives (onNextModal says so).
void expectModalWindow();

// While one lives, the test drives the modal windows that open itself (a
// timer that presses a button, a dialog it shows and measures).
class ModalWindowsDriven {
public:
    ModalWindowsDriven();
    ~ModalWindowsDriven();
    ModalWindowsDriven(const ModalWindowsDriven&) = delete;
    ModalWindowsDriven& operator=(const ModalWindowsDriven&) = delete;
};
