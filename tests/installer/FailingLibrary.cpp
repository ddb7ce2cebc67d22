// A support library whose routines raise errors, and which lacks two of the
// entry points: the engine must report the first and skip the others.
#include <cstdint>
#include <stdexcept>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int32_t AllowInstallation(void*) { throw std::runtime_error("Disk not ready"); }

EXPORT void GetSystemFolders(char* buffer, int32_t) {
  buffer[0] = 'x';
  throw std::runtime_error("Folder list failed");
}
