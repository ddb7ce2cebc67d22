#pragma once
// A backend that plays the person in front of the setup, for tests: when
// $BEXLIN_SCRIPT names a file, its lines say which windows exist and how each
// box is answered, and every box is written to $BEXLIN_TRANSCRIPT.
//   window CLASS               a top-level window of that class exists
//   answer OK|Cancel|Yes|No [close CLASS]
//                              the next box's answer; "close" ends that window
//                              once the box is answered
// The registry is the real one (the file of LinuxBackend).
#include <deque>
#include <memory>
#include <set>

#include "LinuxBackend.h"

namespace deploy {

class ScriptedBackend : public SystemBackend {
 public:
  static std::unique_ptr<SystemBackend> fromEnvironment();

  bool machineKeyExists(const std::string& keyPath) override { return registry_.machineKeyExists(keyPath); }
  std::optional<std::string> machineString(const std::string& keyPath, const std::string& name) override {
    return registry_.machineString(keyPath, name);
  }
  bool topLevelWindowOfClassExists(const std::string& windowClass) override;
  int messageBox(const std::string& text, const std::string& caption, BoxButtons buttons, BoxIcon icon) override;

 private:
  struct Answer {
    int code;
    std::string closes;
  };
  void record(const std::string& line);

  LinuxBackend registry_;
  std::set<std::string> windows_;
  std::deque<Answer> answers_;
  std::string transcriptPath_;
};

}  // namespace deploy
