#pragma once

#include "common/result.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantorix::platform {

// What the running instance receives from a later launch: its arguments after the program's
// path, those that are valid UTF-8 (no other can be a link).
using HandOverReceiver = std::function<void(std::vector<std::string> arguments)>;

// The claim of the one running instance: while it lives, later launches hand their arguments to
// it instead of starting a second application.
// Thread rule: serve() once, from any thread; the receiver runs on the instance's own thread.
class InstanceClaim {
 public:
  virtual ~InstanceClaim() = default;
  // Starts taking hand-overs; those made since the claim wait until now.
  virtual void serve(HandOverReceiver receiver) = 0;
};

// Either this process is the instance now, or it handed its arguments to the running one and
// should end.
struct InstanceOutcome {
  std::unique_ptr<InstanceClaim> claim;  // none: handed over
};

}  // namespace vantorix::platform
