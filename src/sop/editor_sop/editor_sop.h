#pragma once

#include "cloud/cloud.h"
#include "common/json/value.h"
#include "common/result.h"
#include "sop/editor_sop/frame_request.h"

#include <filesystem>
#include <string_view>

// The guide editor's way to the backend's guide functions with the user's session. Each call
// blocks on the network (run on the pool for blocking work); calls share no state.
namespace vantorix::sop {

// One of the ten guide calls with its arguments reduced to what the call allows; answers the
// backend function's JSON result unchanged. An unknown name or bad arguments fail before
// anything is sent. Arguments are never logged: "setPassword" carries a password.
common::Result<common::json::Value> editor_sop_call(const cloud::Cloud& cloud, const common::json::Value& call,
                                                    const common::json::Value& args);

// Stores one checked frame in backend storage and registers it as an asset of the cloud guide;
// answers the registration's JSON result. The bytes pass through a temporary file that only this
// user can read, created new in `private_folder` and removed whatever the upload's outcome.
common::Result<common::json::Value> editor_sop_frame(const cloud::Cloud& cloud, const EditorFrameRequest& request,
                                                     std::string_view bytes,
                                                     const std::filesystem::path& private_folder);

// Where frames wait for their upload: $XDG_RUNTIME_DIR when it is absolute (a folder of this user
// alone), else the application's cache folder. Fails only when neither is known.
common::Result<std::filesystem::path> frame_folder();

}  // namespace vantorix::sop
