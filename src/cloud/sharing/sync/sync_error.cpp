/*
 * Swaps backend phrases it recognises for a fixed sentence; a caller can compare result and input
 * to see whether anything matched.
 */
#include "cloud/sharing/sync/sync_error.h"

namespace vantorix::cloud {

std::string describe_sync_error(std::string_view text) {
  if (text.find("Could not find public function") != std::string_view::npos) return std::string(kSiteTakesNoUpdates);
  if (text.find("Video not found") != std::string_view::npos || text.find("Not authorized") != std::string_view::npos) {
    return std::string(kSyncVideoGone);
  }
  return std::string(text);
}

}  // namespace vantorix::cloud
