#pragma once
// How the installer engine binds and calls the support library: by name,
// skipping what is missing, with zeroed 32,768-character buffers and -1 for
// true, and an error raised in a routine reported in the engine's box before
// the setup goes on.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

struct SetupRun {
  std::string library;
  std::string sourceFolder;             // the folder the setup package runs from
  std::vector<std::string> components;  // asked in this order
  std::string installationLog;          // empty: the installation did not succeed
};

class EngineCalls {
 public:
  explicit EngineCalls(std::ostream& out) : out_(out) {}
  // Plays one setup run; the result is the process's exit code.
  int run(const SetupRun& setup);

 private:
  // Calls a routine; an error it raises is shown the engine's way.
  bool guarded(const char* routine, const std::function<void()>& call);

  std::ostream& out_;
};

// The engine's box for an error raised in a routine.
std::string routineErrorText(const std::string& routine, const std::string& message);

}  // namespace engine
