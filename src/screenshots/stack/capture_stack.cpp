/*
 * Loads the stack's saved parts into one set of fields behind a mutex and offers the helpers its
 * operations share. Callers lock guarded(), then pass the locked fields to stack_view() for the
 * event or their recent list to save_recent_captures().
 */
#include "screenshots/stack/capture_stack.h"

#include "settings/stack_state.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace vantorix::screenshots {

// The fields live on the heap, so the stack can be moved while their mutex stays at one address.
CaptureStack::CaptureStack(std::filesystem::path data_folder, StackFields fields)
    : data_folder_(std::move(data_folder)),
      fields_(std::make_unique<common::Guarded<StackFields>>(std::move(fields))) {}

CaptureStack CaptureStack::load(const std::filesystem::path& data_folder) {
  StackFields fields;
  fields.recent = settings::load_recent_captures(data_folder);
  // The list is newest first, so the oldest entries are cut.
  if (fields.recent.size() > kMaxRecentCaptures) fields.recent.resize(kMaxRecentCaptures);
  fields.settings = settings::load_stack_settings(data_folder);
  fields.settings.auto_dismiss_seconds = std::min(fields.settings.auto_dismiss_seconds, kMaxAutoDismissSeconds);
  fields.collapsed = settings::load_stack_state(data_folder).collapsed;
  return CaptureStack(data_folder, std::move(fields));
}

common::AppError stack_unavailable() { return common::AppError::message(std::string(kPreviewStackUnavailable)); }

// The recent captures, display and requested height are left out.
settings::CaptureStackChanged stack_view(const StackFields& fields) {
  return settings::CaptureStackChanged{fields.cards, fields.settings, fields.collapsed};
}

void save_recent_captures(const std::filesystem::path& data_folder, const settings::RecentCaptures& recent) {
  std::error_code ignored;  // the write below reports a folder that is not there
  std::filesystem::create_directories(data_folder, ignored);
  if (auto written = settings::write_recent_captures(data_folder, recent); !written) {
    std::fprintf(stderr, "[capture-stack] recent captures not saved: %s\n", written.error().display().c_str());
  }
}

}  // namespace vantorix::screenshots
