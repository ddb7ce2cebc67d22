#include "EngineCalls.h"

#include <dlfcn.h>
#include <setjmp.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <exception>

namespace engine {
namespace {

constexpr int32_t kFolderBufferSize = 32768;
constexpr int32_t kTrue = -1;

using AllowInstallationFn = int32_t (*)(void*);
using FolderListFn = void (*)(char*, int32_t);
using ComponentSelectionFn = void (*)(const char*, int32_t*, int32_t*, int32_t);
using FinishDeploymentFn = void (*)(const char*);

// A processor exception inside a routine (a bad pointer, a division by zero)
// comes back here as the routine's error, as the engine's handler does.
sigjmp_buf faultJump;
volatile sig_atomic_t faultSignal = 0;
void onFault(int sig) {
  faultSignal = sig;
  siglongjmp(faultJump, 1);
}

class FaultGuard {
 public:
  FaultGuard() {
    struct sigaction sa {};
    sa.sa_handler = onFault;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &sa, &previous_[i]);
  }
  ~FaultGuard() {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  }

 private:
  static constexpr int kSignals[3] = {SIGSEGV, SIGBUS, SIGFPE};
  struct sigaction previous_[3];
};

template <typename Fn>
Fn bind(void* lib, const char* name) {
  return reinterpret_cast<Fn>(dlsym(lib, name));
}

std::string visible(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\r' ? std::string("\\r") : std::string(1, c);
  return out;
}

}  // namespace

std::string routineErrorText(const std::string& routine, const std::string& message) {
  return "An error occurred while calling the routine " + routine + "() in the support DLL: \r" + message;
}


namespace {

// The error a routine raised, or empty.
std::string callCatchingExceptions(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
  return {};
}

// Nothing here changes between the jump's mark and the jump back, so the
// jump clobbers nothing.
std::string callCatching(const std::function<void()>& call) {
  FaultGuard faults;
  faultSignal = 0;
  if (sigsetjmp(faultJump, 1) != 0) return std::string("Access violation (") + strsignal(faultSignal) + ")";
  return callCatchingExceptions(call);
}

}  // namespace

bool EngineCalls::guarded(const char* routine, const std::function<void()>& call) {
  const std::string error = callCatching(call);
  if (error.empty()) return true;
  out_ << "box [DeployMaster Setup] " << visible(routineErrorText(routine, error)) << '\n';
  return false;
}

int EngineCalls::run(const SetupRun& setup) {
  void* lib = dlopen(setup.library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) return 0;  // the engine goes on without its support library, silently
  if (!setup.sourceFolder.empty() && chdir(setup.sourceFolder.c_str()) != 0) {
    out_ << "cannot run from " << setup.sourceFolder << '\n';
    return 2;
  }
  const auto allow = bind<AllowInstallationFn>(lib, "AllowInstallation");
  const auto systemFolders = bind<FolderListFn>(lib, "GetSystemFolders");
  const auto installFolders = bind<FolderListFn>(lib, "GetInstallFolders");
  const auto finish = bind<FinishDeploymentFn>(lib, "FinishDeployment");

  if (allow) {
    int32_t allowed = 1;
    guarded("AllowInstallation", [&] { allowed = allow(nullptr); });
    out_ << "AllowInstallation " << allowed << '\n';
    if (allowed == 0) {
      out_ << "setup ended\n";
      return 0;
    }
  }
  const auto folderList = [&](const char* name, FolderListFn fn) {
    if (!fn) return;
    std::vector<char> buffer(kFolderBufferSize, '\0');
    guarded(name, [&] { fn(buffer.data(), kFolderBufferSize); });
    buffer.back() = '\0';
    out_ << name << ' ' << buffer.data() << '\n';
  };
  folderList("GetSystemFolders", systemFolders);
  folderList("GetInstallFolders", installFolders);

  // Looked up a little later than the others, as the engine does.
  if (const auto selection = bind<ComponentSelectionFn>(lib, "GetComponentSelection")) {
    for (const std::string& component : setup.components) {
      int32_t flag1 = kTrue, flag2 = kTrue;
      guarded("GetComponentSelection", [&] { selection(component.c_str(), &flag1, &flag2, kTrue); });
      out_ << "GetComponentSelection " << component << ' ' << flag1 << ' ' << flag2 << '\n';
    }
  }
  if (finish && !setup.installationLog.empty()) {
    guarded("FinishDeployment", [&] { finish(setup.installationLog.c_str()); });
    out_ << "FinishDeployment done\n";
  }
  // The engine keeps the library until the setup ends.
  dlclose(lib);
  return 0;
}

}  // namespace engine
