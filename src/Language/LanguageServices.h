#pragma once
#include <QString>

class QWidget;
class TMainForm;

// Connects the language manager to the running program: the main window's
// language hooks, the windows that exist today, the factory defaults' record
// names, and what the dialogs ask of the translation (FormServices).
void InstallLanguageManager(TMainForm& mainForm);

namespace language_services {
// A window that has not joined yet joins with these sections on first use.
void restoreTextState(QWidget* form, const QString& captionSection, const QString& hintSection);
void saveTextState(QWidget* form, const QString& captionSection, const QString& hintSection);
void saveActiveTextStates(QWidget* form);
void applyFormFont(QWidget* form);
void applyLanguageFont(QWidget* control, int fontKind);
void translateWindow(QWidget* form);
} // namespace language_services
