/*
 * Chooses the process's backend once, scripted when the environment names a script and Linux
 * otherwise, and gives the safe box answer.
 */
#include "SystemBackend.h"

#include <memory>

#include "LinuxBackend.h"
#include "ScriptedBackend.h"

namespace deploy {

SystemBackend& backend() {
  static std::unique_ptr<SystemBackend> b = ScriptedBackend::fromEnvironment();
  if (!b) b = std::make_unique<LinuxBackend>();
  return *b;
}

int safeAnswer(BoxButtons buttons) { return buttons == BoxButtons::YesNo ? IdNo : IdCancel; }

}  // namespace deploy
