#pragma once

// Creates the program's windows in their fixed order (the settings data
// module first, then the main window, the message table ...); they live
// until DestroyProgramWindows at the end of the run.
void CreateProgramWindows();
void DestroyProgramWindows();

// The running copy's answers to later starts: its main window comes to the
// front, or, once the program is ending, the later start is told so and
// waits for it to end.
class SingleInstance;
void ServeLaterStarts(SingleInstance& instance);
