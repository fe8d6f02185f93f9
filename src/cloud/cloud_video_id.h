#pragma once

#include <string_view>

namespace vantorix::cloud {

// Whether a text may name a cloud video: 1 to 64 ASCII letters, digits and "_", nothing else, so
// it is safe in an address and as an argument. Thread-safe: a pure function.
bool is_cloud_video_id(std::string_view id);

}  // namespace vantorix::cloud
