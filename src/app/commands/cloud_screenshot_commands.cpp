/*
 * Carries screenshots from the cloud to this machine, either as a local copy made from a picture
 * in the request body or as the picture's bytes in the reply. Both handlers admit only the main
 * window before they do anything else, then hand the work to the cloud module and pass its errors
 * back.
 */
#include "app/commands/cloud_screenshot_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/dispatch/request_helpers.h"
#include "app/startup/application.h"
#include "cloud/cloud.h"
#include "cloud/sharing/screenshots/cloud_screenshot_copy.h"
#include "cloud/sharing/screenshots/cloud_screenshot_image.h"
#include "screenshots/screenshot_dir.h"

#include <optional>
#include <string>
#include <utility>

namespace vantorix::app::commands {
namespace {

using common::Result;

constexpr std::string_view kTitleHeader = "x-title";
constexpr std::string_view kShareUrlHeader = "x-share-url";

// The title and the picture are required, and the first one that fails ends the command with its
// own error before anything is saved. Only the share address may be absent.
Result<settings::ScreenshotEntry> save_cloud_screenshot(Application& app, std::string_view window,
                                                        const cloud::Cloud& cloud,
                                                        const screenshots::ScreenshotDir& dir,
                                                        CommandRequest& request) {
  if (auto caller = require_main_window(window); !caller) return caller.error();
  auto title = percent_decoded_header(request.headers, kTitleHeader);
  if (!title) return title.error();
  auto png = require_image_body(request.payload);
  if (!png) return png.error();
  // A share address that does not read is no address: the copy is saved without one.
  auto share_url = percent_decoded_header(request.headers, kShareUrlHeader);
  auto saved = cloud::save_cloud_screenshot(
      cloud, dir.path,
      {*std::move(title), *png, share_url ? std::optional<std::string>(*std::move(share_url)) : std::nullopt});
  // The change event goes out after the save and only when it succeeded, so listeners that reload
  // find the new copy. It carries a default JSON value, no details of the entry.
  if (saved) app.events().emit(screenshots::kScreenshotsChangedEvent, common::json::Value());
  return saved;
}

Result<RawBytes> cloud_screenshot_image(std::string_view window, const cloud::Cloud& cloud, std::string screenshot_id) {
  if (auto caller = require_main_window(window); !caller) return caller.error();
  auto bytes = cloud::cloud_screenshot_image(cloud, screenshot_id);
  if (!bytes) return bytes.error();
  return RawBytes{*std::move(bytes)};
}

}  // namespace

std::vector<CommandSpec> cloud_screenshot_commands() {
  constexpr auto cloud_state = state<cloud::Cloud>("Cloud");
  std::vector<CommandSpec> rows;
  // The header names listed here are the ones the handler looks up; keep the two in step.
  rows.push_back(in_place("save_cloud_screenshot", &save_cloud_screenshot, application, calling_window, cloud_state,
                          state<screenshots::ScreenshotDir>("ScreenshotDir"), raw_request)
                     .reads_headers({kTitleHeader, kShareUrlHeader}));
  // The handler returns RawBytes, which is why the row is marked as a byte reply.
  rows.push_back(task("cloud_screenshot_image", &cloud_screenshot_image, calling_window, cloud_state,
                      arg<std::string>("screenshotId"))
                     .byte_reply()
                     .blocking());
  return rows;
}

}  // namespace vantorix::app::commands
