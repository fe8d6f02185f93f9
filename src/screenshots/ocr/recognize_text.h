#pragma once

#include "common/result.h"
#include "platform/image_recognition.h"
#include "settings/text_recognition_result.h"

#include <filesystem>
#include <string_view>

namespace vantorix::screenshots {

inline constexpr std::string_view kImageNoLongerExists = "That image no longer exists";
inline constexpr std::string_view kOutsideOwnFolders = "Vantorix can only read text in its own screenshots and library";
inline constexpr std::string_view kSendRawBytes = "Send the image as raw bytes";

// The folders whose pictures may be read by path.
struct RecognitionRoots {
  std::filesystem::path screenshot_folder;
  std::filesystem::path library_root;
};

// Reads the text in a picture file that lies, once links and "." or ".." are resolved, in the
// screenshot folder or the library. Fails with "That image no longer exists" for a path that
// does not resolve, "Vantorix can only read text in its own screenshots and library" for one that
// leads elsewhere, a File error when it cannot be read, and the sentences of run_vision_ocr.
// Blocks: runs on the pool for blocking work.
common::Result<settings::TextRecognitionResult> recognize_text_file(platform::ImageRecognizer& recognizer,
                                                                    const RecognitionRoots& roots,
                                                                    std::string_view path);

}  // namespace vantorix::screenshots
