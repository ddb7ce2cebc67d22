#pragma once
#include <QDialog>
#include <QObject>
#include <QString>

class QHBoxLayout;
class QLabel;

namespace app {

// A dialog whose caption is translated like a label: a hidden, disabled
// label named "Form" holds it; showing copies it into the title, and
// closing while a translation is pending copies the title back and saves
// the dialog's caption (and hint) state.
class TranslatableDialog : public QDialog {
    Q_OBJECT
public:
    // The sections of the window's caption, hint and position states
    // (empty: the window keeps none of that kind).
    TranslatableDialog(const QString& caption, QString captionSection, QString hintSection,
                       QString positionSection, QWidget* parent = nullptr);

    QLabel* Form;

    void done(int result) override;
    // Escape and the close box give Cancel, as every dialog of the program.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Called at every show, after the caption was taken from Form.
    virtual void FormShow() {}
    void saveCaptionState();

    QString captionSection_;
    QString hintSection_;
    QString positionSection_;
};

// Gives a window the main window's colour, when it has one.
void takeMainWindowColour(QWidget* window);

// Centres a window on its owner (on the screen when it has none).
void centreOnOwner(QWidget* window);

// A row with one button centred in it, as the notice dialogs place Close.
QHBoxLayout* centredButtonRow(QWidget* button);

} // namespace app
