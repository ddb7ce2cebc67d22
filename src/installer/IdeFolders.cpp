/*
 * Answers the engine's folder and component queries for versions 2 to 5. getSystemFolders probes
 * the registry and stores a 0 or 1 flag per version in the shared state. The other two functions
 * only read those flags, so getSystemFolders must run first.
 */
#include "IdeFolders.h"

#include <string>
#include <strings.h>

#include "BoundedText.h"
#include "DeployState.h"
#include "SystemBackend.h"

namespace deploy {
namespace {

constexpr int kFirstVersion = 2;
constexpr int kLastVersion = 5;
// The Windows library read "RootDir" into 256 bytes, its terminator included.
constexpr std::size_t kMaxRootDir = 255;

std::string keyPath(int v) { return "Software\\Borland\\Delphi\\" + std::to_string(v) + ".0"; }

std::string fallbackRootDir(int v) { return "C:TEST\\Program Files\\Borland\\Delphi" + std::to_string(v); }

}  // namespace

void getSystemFolders(char* buffer, int32_t size) {
  BoundedText out(buffer, size);
  for (int v = kFirstVersion; v <= kLastVersion; ++v) {
    int32_t& found = state().versionFlag(v);
    // The flag is reset before the probe, so a version missing on this call reads 0 even if an
    // earlier call found it.
    found = 0;
    if (!backend().machineKeyExists(keyPath(v))) continue;
    out.append("%DELPHI" + std::to_string(v) + "%");
    // A value that is missing or too long to read whole gives the fallback folder.
    const auto root = backend().machineString(keyPath(v), "RootDir");
    // Each found version adds its marker immediately followed by its folder, with no separator
    // between pairs; anything past the buffer's size is cut off.
    out.append(root && root->size() <= kMaxRootDir ? *root : fallbackRootDir(v));
    found = 1;
  }
}

void getInstallFolders(char* buffer, int32_t size) {
  BoundedText out(buffer, size);
  for (int v = kFirstVersion; v <= kLastVersion; ++v) {
    if (state().versionFlag(v) != 1) continue;
    const std::string n = std::to_string(v);
    out.append("%D" + n + "VCL%|Delphi" + n + " binaries|%DELPHI" + n + "%\\Lib|");
  }
}

void getComponentSelection(const char* name, int32_t* flag1, int32_t* flag2) {
  if (!name) return;
  for (int v = kFirstVersion; v <= kLastVersion; ++v) {
    if (strcasecmp(name, ("Delphi" + std::to_string(v)).c_str()) != 0) continue;
    const int32_t found = state().versionFlag(v);
    // A name that matches no version leaves both flags untouched.
    if (flag2) *flag2 = found;
    if (flag1) *flag1 = found;
    return;
  }
}

}  // namespace deploy
