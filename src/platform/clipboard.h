#pragma once

#include "common/result.h"
#include "platform/image.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace vantorix::platform {

// The desktop's clipboard.
// Thread-safe: calls from any thread are carried out one after another.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // Puts the files on the clipboard as files (text/uri-list), so that pasting into a file
  // manager, a chat or a mail copies them. Fails with the desktop's reason.
  virtual common::Result<void> copy_files(std::span<const std::filesystem::path> files) = 0;
  // Puts the UTF-8 text on the clipboard, replacing what was there.
  virtual common::Result<void> copy_text(std::string_view text) = 0;
  // Puts the picture on the clipboard as an image (pasting it into an editor or a chat pastes
  // the pixels, not a file), replacing what was there.
  virtual common::Result<void> copy_image(const Image& image) = 0;
};

// The text/uri-list of absolute paths: one "file://" address a line, ended by CR LF, with every
// byte of the path but ASCII letters, digits, "-", ".", "_", "~" and "/" percent-encoded. Quotes,
// spaces and line breaks in a path therefore never reach a reader as they are.
std::string file_uri_list(std::span<const std::filesystem::path> files);

}  // namespace vantorix::platform
