#pragma once
#include <cstdint>

namespace deploy {

// Records the setup's source folder and asks until the development
// environment is closed; 0 when the operator cancels the setup.
int32_t allowInstallation();

}  // namespace deploy
