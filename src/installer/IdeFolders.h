#pragma once
// The development environment's versions 2 to 5: which are installed, their
// folders for the setup's folder keys, and the initial component choice.
#include <cstdint>

namespace deploy {

void getSystemFolders(char* buffer, int32_t size);
void getInstallFolders(char* buffer, int32_t size);
void getComponentSelection(const char* name, int32_t* flag1, int32_t* flag2);

}  // namespace deploy
