#pragma once
#include <QPointer>
#include <QWidget>

// The splash screen while it exists (from the main window's creation to the
// end of its first show), null otherwise. Its two labels are "SPText" (the
// title line) and "lblLoadState" (the status line).
inline QPointer<QWidget> SplashScreen;
