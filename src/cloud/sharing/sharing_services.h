#pragma once

#include "common/guarded.h"
#include "platform/audio_conversion.h"

#include <memory>

namespace vantorix::cloud {

// Kept in the state registry: what publishing works through beside the cloud state, the audio
// export that makes the sound of a published edit.
// Thread-safe: the conversion is.
struct SharingServices {
  using synchronisation = common::SynchronisesItself;

  std::shared_ptr<platform::AudioConversion> audio_conversion;
};

}  // namespace vantorix::cloud
