#pragma once

#include "support/child_process.h"
#include "support/temporary_folder.h"

#include <string>

namespace vantorix::test_support {

// A private PulseAudio server on a socket of its own, with two sources that hear a tone: "tone"
// (440 Hz) for a microphone and "music" (880 Hz) for the system's sound. A null sink's monitor
// delivers nothing until the sink's first two-second block has played, too late for a short
// test, so the system's sound comes from a source here. Started by start(), stopped when
// the object goes.
class PulseServer {
 public:
  // Returns an error text, or the empty string once the server accepts clients.
  std::string start(const std::string& executable);

  // The address for clients ("unix:/…/native").
  std::string address() const { return "unix:" + socket().string(); }

 private:
  std::filesystem::path socket() const { return folder_.path() / "native"; }

  TemporaryFolder folder_;
  ChildProcess process_;
};

}  // namespace vantorix::test_support
