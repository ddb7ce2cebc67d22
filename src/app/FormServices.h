#pragma once
#include <QColor>
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

namespace app {

// Modal results of the program's dialogs (the values callers test).
enum ModalResult : int { ResultOk = 1, ResultCancel = 2 };

// Rights of the logged-in operator that these windows check.
enum Right : int {
    RightAllowTranslation = 24,
    RightViewSystemLog = 26,
    RightClearSystemLog = 27, // also export
};

enum class PrintChoice { Cancelled, Printer, File };

// What the system log window and the small dialogs need from the rest of
// the program: the message table and box, the logged-in operator, the
// main window and the translation machinery. The main window installs the
// program's own at start-up; tests install a scripted one. Every hook that
// belongs to a piece not needed for these windows to work does nothing by
// default.
class FormServices {
public:
    virtual ~FormServices() = default;

    // Text n of the message table, in the current language (TUtility).
    virtual QString messageText(int n) const;
    // The program's message box (TUtility): type and result are the codes of
    // platform/MessageCodes.h.
    virtual int showMessageBox(const QString& text, const QString& caption, int type);

    virtual bool loggedIn() const { return false; }
    virtual bool hasRight(int right) const;
    // The login name as typed, and whether it is the built-in service login.
    virtual QString loginName() const { return {}; }
    virtual bool isServiceLogin() const { return false; }

    virtual void setStatusText(int panel, const QString& text);
    virtual QColor mainWindowColor() const { return {}; }
    virtual QString programDir() const;
    virtual QString programName() const;
    // The file version of the program's own version information, if any.
    virtual std::optional<QString> fileVersion() const;
    virtual QString computerName() const;

    // A save dialog; returns the chosen file or an empty text when cancelled.
    // filter uses Qt's form ("System Log(*.L64R)"); defaultSuffix has no dot.
    virtual QString chooseSaveFile(QWidget* parent, const QString& dir, const QString& filter,
                                   const QString& defaultSuffix);
    // The print dialog. With no printer set up, printing goes to a PDF file
    // chosen by the operator.
    virtual PrintChoice choosePrinter(QWidget* parent, QPrinter& printer);

    // Translation hooks: the language manager's pending flag, the window's
    // caption and hint states and the language fonts.
    virtual bool translationPending() const { return false; }
    virtual void restoreTextState(QWidget* form, const QString& captionSection, const QString& hintSection);
    virtual void saveTextState(QWidget* form, const QString& captionSection, const QString& hintSection);
    // Saves those of the window's states that are active (a translator's dialog on closing).
    virtual void saveActiveTextStates(QWidget* form);
    virtual void applyFormFont(QWidget* form);
    virtual void applyLanguageFont(QWidget* control, int fontKind);
    // Applies the current language's captions and hints to a window by control name.
    virtual void translateWindow(QWidget* form);
};

// The services in use (a default set until the program installs its own).
FormServices& formServices();
// Installs services (not owned); nullptr returns to the defaults.
void setFormServices(FormServices* services);

} // namespace app
