#include "LinuxBackend.h"

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <vector>

extern char** environ;

namespace deploy {
namespace {

// The few Xlib calls the window search needs, bound at run time so that the
// library needs no X11 at build time and works on a machine without it.
using XDisplay = void;
using XWindow = unsigned long;
struct XClassHintRec {
  char* res_name;
  char* res_class;
};

class X11Windows {
 public:
  X11Windows() {
    lib_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!lib_) return;
    open_ = reinterpret_cast<XDisplay* (*)(const char*)>(dlsym(lib_, "XOpenDisplay"));
    close_ = reinterpret_cast<int (*)(XDisplay*)>(dlsym(lib_, "XCloseDisplay"));
    root_ = reinterpret_cast<XWindow (*)(XDisplay*)>(dlsym(lib_, "XDefaultRootWindow"));
    query_ = reinterpret_cast<int (*)(XDisplay*, XWindow, XWindow*, XWindow*, XWindow**, unsigned*)>(
        dlsym(lib_, "XQueryTree"));
    classHint_ = reinterpret_cast<int (*)(XDisplay*, XWindow, XClassHintRec*)>(dlsym(lib_, "XGetClassHint"));
    free_ = reinterpret_cast<int (*)(void*)>(dlsym(lib_, "XFree"));
    errorHandler_ = reinterpret_cast<void* (*)(int (*)(XDisplay*, void*))>(dlsym(lib_, "XSetErrorHandler"));
  }
  ~X11Windows() {
    if (lib_) dlclose(lib_);
  }

  bool exists(const std::string& windowClass) {
    if (!lib_ || !open_ || !close_ || !root_ || !query_ || !classHint_ || !free_ || !errorHandler_) return false;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    XDisplay* d = open_(nullptr);
    if (!d) return false;
    // A window that goes away during the walk must not end the process.
    auto* previous = errorHandler_([](XDisplay*, void*) { return 0; });
    // Top-level windows are the root's children, or one level below them
    // where a window manager has put frames around them.
    const bool found = search(d, root_(d), windowClass, 2);
    errorHandler_(reinterpret_cast<int (*)(XDisplay*, void*)>(previous));
    close_(d);
    return found;
  }

 private:
  bool hasClass(XDisplay* d, XWindow w, const std::string& windowClass) {
    XClassHintRec hint{nullptr, nullptr};
    if (!classHint_(d, w, &hint)) return false;
    const bool match = hint.res_class && strcasecmp(hint.res_class, windowClass.c_str()) == 0;
    if (hint.res_name) free_(hint.res_name);
    if (hint.res_class) free_(hint.res_class);
    return match;
  }

  bool search(XDisplay* d, XWindow parent, const std::string& windowClass, int depth) {
    XWindow rootReturn = 0, parentReturn = 0;
    XWindow* children = nullptr;
    unsigned count = 0;
    if (!query_(d, parent, &rootReturn, &parentReturn, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i)
      found = hasClass(d, children[i], windowClass) || (depth > 1 && search(d, children[i], windowClass, depth - 1));
    if (children) free_(children);
    return found;
  }

  void* lib_ = nullptr;
  XDisplay* (*open_)(const char*) = nullptr;
  int (*close_)(XDisplay*) = nullptr;
  XWindow (*root_)(XDisplay*) = nullptr;
  int (*query_)(XDisplay*, XWindow, XWindow*, XWindow*, XWindow**, unsigned*) = nullptr;
  int (*classHint_)(XDisplay*, XWindow, XClassHintRec*) = nullptr;
  int (*free_)(void*) = nullptr;
  void* (*errorHandler_)(int (*)(XDisplay*, void*)) = nullptr;
};

// xmessage exits with 1 when its window is closed (and when it fails), so the
// buttons exit with codes that cannot be taken for that: 100 + the answer.
constexpr int kButtonExitBase = 100;

std::string buttonSpec(BoxButtons buttons) {
  const auto button = [](const char* label, int answer) {
    return std::string(label) + ":" + std::to_string(kButtonExitBase + answer);
  };
  return buttons == BoxButtons::YesNo ? button("Yes", IdYes) + "," + button("No", IdNo)
                                      : button("OK", IdOk) + "," + button("Cancel", IdCancel);
}

// Shows a box with xmessage (no shell: the text is one argument) and returns
// the button pressed, or nullopt when none was: the window was closed, or no
// box could be shown.
std::optional<int> xmessageBox(const std::string& text, const std::string& caption, BoxButtons buttons) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return std::nullopt;
  std::string shown = text;
  for (char& c : shown)
    if (c == '\r') c = '\n';
  std::vector<std::string> args{"xmessage", "-center", "-title", caption, "-buttons", buttonSpec(buttons), "-default",
                                buttons == BoxButtons::YesNo ? "No" : "Cancel", shown};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xmessage", nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;
  int status = 0;
  pid_t waited = 0;
  do waited = waitpid(pid, &status, 0);
  while (waited < 0 && errno == EINTR);
  if (waited != pid || !WIFEXITED(status)) return std::nullopt;
  const int answer = WEXITSTATUS(status) - kButtonExitBase;
  const bool isButton = buttons == BoxButtons::YesNo ? answer == IdYes || answer == IdNo
                                                     : answer == IdOk || answer == IdCancel;
  if (isButton) return answer;
  return std::nullopt;
}

}  // namespace

std::string LinuxBackend::registryPath() {
  const char* p = std::getenv("BEXLIN_MACHINE_REGISTRY");
  return p && *p ? p : "/etc/qmx64/MachineRegistry.ini";
}

const RegistryFile& LinuxBackend::registry() {
  if (!registry_) registry_ = RegistryFile::load(registryPath());
  return *registry_;
}

bool LinuxBackend::machineKeyExists(const std::string& keyPath) { return registry().hasKey(keyPath); }

std::optional<std::string> LinuxBackend::machineString(const std::string& keyPath, const std::string& name) {
  return registry().readString(keyPath, name);
}

bool LinuxBackend::topLevelWindowOfClassExists(const std::string& windowClass) {
  X11Windows windows;
  return windows.exists(windowClass);
}

int LinuxBackend::messageBox(const std::string& text, const std::string& caption, BoxButtons buttons, BoxIcon) {
  if (auto answer = xmessageBox(text, caption, buttons)) return *answer;
  // No button pressed, or nobody to ask: say so where the installer's output
  // goes, and change nothing.
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  return safeAnswer(buttons);
}

}  // namespace deploy
