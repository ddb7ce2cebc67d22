#pragma once

class TMainForm;
class TfrmSecCode;

// Connects the access-code dialog to the main window's site code, its hidden
// code field, the rights refresh and the link's request queue.
void connectAccessCodeDialog(TMainForm& form, TfrmSecCode& dialog);
