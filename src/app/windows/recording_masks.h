#pragma once

#include "app/windows/windows.h"
#include "settings/capture_source.h"

namespace vantorix::app {

class Application;

// Dims every display while `source` is captured, leaving what is captured visible: closes the
// masks that are open, then opens one per active display as the plan says (transparent, on top
// on every workspace, letting every click through, never taking the focus) and keeps the camera
// preview, a visible teleprompter and the recorder bar above them. A display whose mask cannot be
// made is left without one; nothing is reported. Main thread only.
void open_recording_masks(Application& app, const settings::CaptureSource& source);

// Destroys every window whose label begins with "recording-mask-" (the bare prefix too).
// Main thread only.
void close_recording_masks(Windows& windows);

}  // namespace vantorix::app
