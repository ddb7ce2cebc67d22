#pragma once
// What the library remembers between the engine's calls in one setup run.
#include <array>
#include <cstdint>
#include <string>

namespace deploy {

// Texts the Windows library kept in 256-byte arrays: at most 255 characters.
constexpr std::size_t kMaxStateText = 255;

struct DeployState {
  std::string SourceDir;                 // current folder when AllowInstallation ran
  std::array<int32_t, 4> IdeVersionFound{};  // versions 2..5: key present
  std::string ProductName;               // line 12 of the installation log
  std::string AppFolder;                 // from the line after the marker's next line
  int32_t DatabaseProbe = 0;             // 0: the chosen database exists in the source folder
  std::string DatabaseSource;
  std::string DatabaseTarget;
  bool CopyDatabase = false;

  int32_t& versionFlag(int version) { return IdeVersionFound[static_cast<std::size_t>(version - 2)]; }
};

// One set per loaded library, zero at load.
DeployState& state();

}  // namespace deploy
