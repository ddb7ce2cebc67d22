/*
 * Gives every entry point one shared DeployState, created on first use.
 */
#include "DeployState.h"

namespace deploy {

DeployState& state() {
  static DeployState s;
  return s;
}

}  // namespace deploy
