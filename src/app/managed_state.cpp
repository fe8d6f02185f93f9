#include "app/managed_state.h"

namespace vantorix::app {

// Each subsystem adds its object here, at its place in the order, when it is built.
void register_managed_state(StateRegistry& states, const std::filesystem::path& data_folder) {
  (void)states;
  (void)data_folder;
}

}  // namespace vantorix::app
