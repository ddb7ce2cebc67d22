#pragma once
class QObject;

// The translator's gesture on every translatable window: Shift held and the
// right mouse button pressed on a control, by a logged-in operator with the
// right "Allow Translation Menu", opens the in-place editor for that
// control. Installed once for the whole program; the filter lives as long
// as owner.
void InstallTranslationClick(QObject* owner);
