#pragma once
// The backend of a real setup run on Linux: the local machine's registry is
// an INI-format file ($BEXLIN_MACHINE_REGISTRY, default
// /etc/qmx64/MachineRegistry.ini), windows are found by their X11 class where
// a display exists, and boxes are shown with xmessage there.
#include "RegistryFile.h"
#include "SystemBackend.h"

namespace deploy {

class LinuxBackend : public SystemBackend {
 public:
  bool machineKeyExists(const std::string& keyPath) override;
  std::optional<std::string> machineString(const std::string& keyPath, const std::string& name) override;
  bool topLevelWindowOfClassExists(const std::string& windowClass) override;
  int messageBox(const std::string& text, const std::string& caption, BoxButtons buttons, BoxIcon icon) override;

  static std::string registryPath();

 private:
  const RegistryFile& registry();
  std::optional<RegistryFile> registry_;
};

}  // namespace deploy
