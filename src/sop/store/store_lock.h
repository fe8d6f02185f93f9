#pragma once

#include "common/guarded.h"
#include "common/result.h"

#include <string_view>

namespace vantorix::sop {

inline constexpr std::string_view kSopsAreBusy = "SOPs are busy. Try again.";

// The SOP store lock guards no memory, only a sequence of file work: reading a draft's revision,
// writing `sop.json` and `revision.json`, and removing the images the new document left behind.
// Every save of a document (the review's and the agents') holds it across that sequence, so two
// saves never pass the same revision check. One per process, in the state registry.
struct SopStoreTurn {};
using SopStoreLock = common::Guarded<SopStoreTurn>;

// Takes the result of locking the store and tells whether the holder may go on: "SOPs are busy.
// Try again." when an earlier holder left by an exception in the middle of its sequence.
common::Result<void> lock_sop_store(const SopStoreLock::LockResult& held);

}  // namespace vantorix::sop
