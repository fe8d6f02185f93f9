#pragma once

#include "common/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform {

// A panel for choosing one folder.
struct FolderDialogOptions {
  std::string title;
  std::filesystem::path start_folder;  // empty: the desktop's own choice
};

// One entry of a file panel's type list: its title ("PDF") and the extensions it shows, without
// the leading dot.
struct FileFilter {
  std::string title;
  std::vector<std::string> extensions;
};

// A panel for choosing one existing file.
struct OpenDialogOptions {
  std::string title;                   // empty: the desktop's own title
  std::filesystem::path start_folder;  // empty: the desktop's own choice
  std::vector<FileFilter> filters;
};

// A panel for choosing where to save one file.
struct SaveDialogOptions {
  std::filesystem::path start_folder;  // empty: the desktop's own choice
  std::string proposed_name;
  std::vector<FileFilter> filters;
};

// What the user picked. A desktop may offer places that are no local files (a remote location of
// its file chooser); such a choice has no path, and `unusable_reason` says why.
struct ChosenLocation {
  std::filesystem::path path;  // absolute, as the desktop gave it; empty when unusable
  std::string unusable_reason;

  bool is_local() const { return unusable_reason.empty(); }

  friend bool operator==(const ChosenLocation&, const ChosenLocation&) = default;
};

// None: the user cancelled the panel.
using DialogAnswer = std::optional<ChosenLocation>;

// The desktop's file panels. Each call shows one panel and blocks its caller until the user
// answers, so it runs on the pool for blocking work, never on the main thread or a worker.
// Fails with the desktop's reason when the panel goes away without an answer (the application is
// closing, the desktop's dialog service failed).
// Thread-safe: panels asked for at once are answered one after another, in order.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  virtual common::Result<DialogAnswer> choose_folder(const FolderDialogOptions& options) = 0;
  virtual common::Result<DialogAnswer> choose_save_location(const SaveDialogOptions& options) = 0;
  virtual common::Result<DialogAnswer> choose_file(const OpenDialogOptions& options) = 0;
};

}  // namespace vantorix::platform
