#pragma once

#include "common/result.h"
#include "settings/area_selection.h"

namespace vantorix::app {

class Application;

// Starts a text capture: closes a toast still open (its outcome stays until the next capture
// replaces it) and opens the area pickers for text, starting from the remembered text area while
// its display is there. Fails with the pickers' errors. Main thread only.
common::Result<void> start_text_capture(Application& app);

// The task the area picker starts for a confirmed text area: on the pool for blocking work it
// captures the area into a temporary PNG in the screenshot folder (created exclusively, readable by
// the user alone), reads it back, deletes it and recognises it; copies the text (else the first
// code's payload) to the clipboard; stores the outcome for the toast and opens the toast sized for
// it. Returns at once; failures end in the toast as its error.
void run_text_capture(Application& app, const settings::AreaSelection& area);

}  // namespace vantorix::app
