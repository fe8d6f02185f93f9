#pragma once

#include "common/guarded.h"
#include "platform/audio_inputs.h"
#include "platform/system_settings.h"

#include <memory>

namespace vantorix::app {

// The desktop's services that the window commands reach beyond windows: the audio inputs and the
// settings application. Kept in the state registry for those commands.
// Thread-safe: each service is.
struct SystemServices {
  using synchronisation = common::SynchronisesItself;

  std::shared_ptr<platform::AudioInputs> audio_inputs;
  std::shared_ptr<platform::SystemSettings> settings;
};

}  // namespace vantorix::app
