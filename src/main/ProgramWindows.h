#pragma once

// Creates the program's windows in their fixed order (the settings data
// module first, then the main window, the message table ...); they live
// until DestroyProgramWindows at the end of the run.
void CreateProgramWindows();
void DestroyProgramWindows();
