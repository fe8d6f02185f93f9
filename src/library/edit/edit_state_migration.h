#pragma once

#include "common/json/value.h"

#include <optional>

namespace vantorix::library {

// The stored form of an edit state is the track form: an object whose `version` is the integer 3
// and whose `tracks` is an array. Older forms keep text overlays and objects in flat lists and
// clicks and keys under `interactions`; the converter turns them into the default track layout
// (five video tracks, then the overlay tracks "text", "objects", "clicks" and "keys"), keeping
// every other member and every member of every item. The interface's own converter produces the
// same layout, so a state converted here reads in the editor as it was.
// Thread-safe: pure functions.

// Whether the state is in the track form. Nothing beyond `version` and `tracks` is checked, and a
// `version` written as 3.0 does not count.
bool is_current_edit_state(const common::json::Value& state);

// The state in the track form, or none when it is not an object or is current already. The
// result is current, so converting it again gives none.
std::optional<common::json::Value> migrate_edit_state(const common::json::Value& state);

// What every writer of a stored edit state passes its state through: the converted object, or
// the input as it came.
common::json::Value upgrade_edit_state(common::json::Value state);

}  // namespace vantorix::library
