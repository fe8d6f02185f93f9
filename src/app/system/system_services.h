#pragma once

#include "common/guarded.h"
#include "platform/audio_inputs.h"
#include "platform/clipboard.h"
#include "platform/opener.h"
#include "platform/system_settings.h"

#include <memory>

namespace vantorix::app {

// The desktop's services that the window commands reach beyond windows: the audio inputs, the
// settings application, the clipboard and the opener. Kept in the state registry for those
// commands.
// Thread-safe: each service is.
struct SystemServices {
  using synchronisation = common::SynchronisesItself;

  std::shared_ptr<platform::AudioInputs> audio_inputs;
  std::shared_ptr<platform::SystemSettings> settings;
  // The host's clipboard and opener.
  std::shared_ptr<platform::Clipboard> clipboard{};
  std::shared_ptr<platform::Opener> opener{};
};

}  // namespace vantorix::app
