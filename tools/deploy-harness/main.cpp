// deploy-harness LIBRARY [--source DIR] [--component NAME]... [--log INSTALLATION_LOG]
// One setup run per process, reported on standard output a line per call.
#include <cstring>
#include <iostream>

#include "EngineCalls.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: deploy-harness LIBRARY [--source DIR] [--component NAME]... [--log FILE]\n";
    return 2;
  }
  engine::SetupRun setup;
  setup.library = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--source") setup.sourceFolder = argv[i + 1];
    else if (option == "--component") setup.components.emplace_back(argv[i + 1]);
    else if (option == "--log") setup.installationLog = argv[i + 1];
    else {
      std::cerr << "unknown option " << option << '\n';
      return 2;
    }
  }
  return engine::EngineCalls(std::cout).run(setup);
}
