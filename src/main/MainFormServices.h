#pragma once

class TMainForm;

// Connects the system log window and the small dialogs to the running
// program: the message table and box, the logged-in operator, the main
// window's status bar and colour, and the main window's hooks for the system
// log and the notices. Called once the program's windows exist.
void InstallMainFormServices(TMainForm& mainForm);
