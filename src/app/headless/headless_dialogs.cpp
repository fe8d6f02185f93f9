/*
 * Shows a file panel by writing one log line, then blocks the caller until an answer is queued or
 * the dialogs close. The three choose methods differ only in the line they build and share
 * wait_for_answer(), where tickets give the panels their turns. answer() turns the given paths
 * into one queue entry, and close() sets a flag that is not reset.
 */
#include "app/headless/headless_dialogs.h"

#include "common/json/json.h"

#include <utility>

namespace vantorix::app::headless {

namespace json = common::json;
using common::Result;
using platform::ChosenLocation;
using platform::DialogAnswer;

namespace {

// The host log's lines for a panel shown, in this key order.
struct FolderDialogLine {
  std::string op = "dialog";
  std::string kind = "folder";
  std::string title;
  std::string start_folder;
};
constexpr auto json_record(json::Tag<FolderDialogLine>) {
  using L = FolderDialogLine;
  return json::record<L>("FolderDialogLine", json::required("op", &L::op), json::required("kind", &L::kind),
                         json::required("title", &L::title), json::required("startFolder", &L::start_folder));
}

struct FilterLine {
  std::string title;
  std::vector<std::string> extensions;
};
constexpr auto json_record(json::Tag<FilterLine>) {
  return json::record<FilterLine>("FilterLine", json::required("title", &FilterLine::title),
                                  json::required("extensions", &FilterLine::extensions));
}

struct SaveDialogLine {
  std::string op = "dialog";
  std::string kind = "save";
  std::string start_folder;
  std::string proposed_name;
  std::vector<FilterLine> filters;
};
constexpr auto json_record(json::Tag<SaveDialogLine>) {
  using L = SaveDialogLine;
  return json::record<L>("SaveDialogLine", json::required("op", &L::op), json::required("kind", &L::kind),
                         json::required("startFolder", &L::start_folder),
                         json::required("proposedName", &L::proposed_name), json::required("filters", &L::filters));
}

struct OpenDialogLine {
  std::string op = "dialog";
  std::string kind = "open";
  std::string title;
  std::string start_folder;
  std::vector<FilterLine> filters;
};
constexpr auto json_record(json::Tag<OpenDialogLine>) {
  using L = OpenDialogLine;
  return json::record<L>("OpenDialogLine", json::required("op", &L::op), json::required("kind", &L::kind),
                         json::required("title", &L::title), json::required("startFolder", &L::start_folder),
                         json::required("filters", &L::filters));
}

std::vector<FilterLine> filter_lines(const std::vector<platform::FileFilter>& filters) {
  std::vector<FilterLine> lines;
  for (const auto& filter : filters) lines.push_back({filter.title, filter.extensions});
  return lines;
}

DialogAnswer location_of(const std::string& path) {
  // A relative path still answers the panel, with a reason in place of a location: "a/b.txt" gives
  // an empty path and "a/b.txt is not an absolute path".
  if (std::filesystem::path(path).is_absolute()) return ChosenLocation{path, {}};
  return ChosenLocation{{}, path + " is not an absolute path"};
}

}  // namespace

Result<DialogAnswer> HeadlessDialogs::choose_folder(const platform::FolderDialogOptions& options) {
  FolderDialogLine line;
  line.title = options.title;
  line.start_folder = options.start_folder.string();
  // The line is written before the wait, because a reader of the log learns from it that a panel
  // needs an answer.
  if (log_) log_->write_line(json::to_compact(line));
  return wait_for_answer();
}

Result<DialogAnswer> HeadlessDialogs::choose_save_location(const platform::SaveDialogOptions& options) {
  SaveDialogLine line;
  line.start_folder = options.start_folder.string();
  line.proposed_name = options.proposed_name;
  line.filters = filter_lines(options.filters);
  if (log_) log_->write_line(json::to_compact(line));
  return wait_for_answer();
}

Result<DialogAnswer> HeadlessDialogs::choose_file(const platform::OpenDialogOptions& options) {
  OpenDialogLine line;
  line.title = options.title;
  line.start_folder = options.start_folder.string();
  line.filters = filter_lines(options.filters);
  if (log_) log_->write_line(json::to_compact(line));
  return wait_for_answer();
}

Result<DialogAnswer> HeadlessDialogs::wait_for_answer() {
  std::unique_lock lock(mutex_);
  // The first panel takes ticket 0, which equals the initial serving_, so the first answer is its
  // own. The second takes 1 and waits until the first has raised serving_ to 1.
  const std::uint64_t ticket = next_ticket_++;
  changed_.wait(lock, [&] { return is_closed_ || (ticket == serving_ && !answers_.empty()); });
  // Closing wins over the queue: an answer not yet taken is dropped.
  if (is_closed_) return common::AppError::message(std::string(kApplicationClosing));
  DialogAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  ++serving_;
  // The next ticket may have slept through its own answer's notification because its turn had not
  // come. Without this wake-up it could sleep on with an answer already queued.
  changed_.notify_all();
  return answer;
}

void HeadlessDialogs::answer(std::optional<std::vector<std::string>> paths) {
  // Only the first path counts. A cancel is queued as an empty answer too, so it uses up one
  // panel's turn.
  DialogAnswer answer = paths && !paths->empty() ? location_of(paths->front()) : DialogAnswer();
  {
    const std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
  }
  // All are woken because notify_one() might pick a panel whose turn it is not, and the right one
  // would stay asleep.
  changed_.notify_all();
}

void HeadlessDialogs::close() {
  {
    const std::lock_guard lock(mutex_);
    is_closed_ = true;
  }
  changed_.notify_all();
}

}  // namespace vantorix::app::headless
