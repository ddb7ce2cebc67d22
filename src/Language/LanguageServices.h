#pragma once
#include <QString>

class QWidget;

// Connects the language manager (frmLanguage, made with its host) to the
// windows that exist today: its host's main window and the message table;
// installs the translator's gesture and gives the factory defaults their
// record names. The host's program joins its other windows after this.
void InstallLanguageManager();

namespace language_services {
// A window that has not joined yet joins with these sections on first use.
void restoreTextState(QWidget* form, const QString& captionSection, const QString& hintSection);
void saveTextState(QWidget* form, const QString& captionSection, const QString& hintSection);
void saveActiveTextStates(QWidget* form);
void applyFormFont(QWidget* form);
void applyLanguageFont(QWidget* control, int fontKind);
void translateWindow(QWidget* form);
} // namespace language_services
