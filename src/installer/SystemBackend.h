#pragma once
// The few system services the library uses, behind one interface: the
// registry, the top-level window search and message boxes. The Linux backend
// serves a real run; a scripted backend answers boxes from a file and keeps a
// transcript, for tests (chosen by the environment, see ScriptedBackend.h).
#include <optional>
#include <string>

namespace deploy {

enum class BoxButtons { OkCancel, YesNo };
enum class BoxIcon { Error };
// Windows' answer codes, which callers compare against.
enum BoxAnswer { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

class SystemBackend {
 public:
  virtual ~SystemBackend() = default;
  // Key paths use backslashes, as the installer engine's products name them.
  virtual bool machineKeyExists(const std::string& keyPath) = 0;
  virtual std::optional<std::string> machineString(const std::string& keyPath, const std::string& name) = 0;
  virtual bool topLevelWindowOfClassExists(const std::string& windowClass) = 0;
  virtual int messageBox(const std::string& text, const std::string& caption, BoxButtons buttons, BoxIcon icon) = 0;
};

// The backend of this process, chosen once.
SystemBackend& backend();

// The answer a box gets when no one can be asked: the one that changes nothing.
int safeAnswer(BoxButtons buttons);

}  // namespace deploy
