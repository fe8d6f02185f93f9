#pragma once

#include "common/result.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The images of a guide draft as the review writes and reads them. Images are write-once: a
// changed image gets a new asset id, so a document never sees its picture change under it.
// Main thread: the dispatcher's short commands.
namespace vantorix::sop {

inline constexpr std::string_view kSopIdHeader = "sop-id";
inline constexpr std::string_view kAssetIdHeader = "asset-id";
inline constexpr std::string_view kExpectedTheImageBytes = "Expected the image bytes";
inline constexpr std::string_view kMissingSopId = "Missing the SOP id";
inline constexpr std::string_view kMissingImageId = "Missing the image id";
inline constexpr std::string_view kNotAPngImage = "Not a PNG image";
inline constexpr std::string_view kImageAlreadyExists = "That image already exists";
inline constexpr std::string_view kImageNoLongerExists = "That image no longer exists";
// The most bytes one image may hold.
inline constexpr std::size_t kMaxSopImageBytes = 67'108'864;

// A write_sop_asset call as the dispatcher hands it over.
struct AssetWrite {
  // A header's value when present and visible ASCII (tabs allowed), taken as sent; none otherwise.
  std::function<std::optional<std::string>(std::string_view name)> header;
  // The raw body; none when the interface sent JSON.
  std::optional<std::string_view> bytes;
};

// Writes a new PNG image into the draft and answers its full path. Checks run in this order, the
// first that fails being the answer: raw body, the two headers, the PNG signature and size, the
// id, the draft's capture, the asset id, and no image of that id yet.
common::Result<std::string> write_sop_asset(const std::filesystem::path& sops_folder, const AssetWrite& write);

// The bytes of one image of the draft; "That image no longer exists" when it cannot be read.
// Reads no capture: a draft whose capture is gone still shows its images.
common::Result<std::string> read_sop_asset(const std::filesystem::path& sops_folder, std::string_view id,
                                           std::string_view asset_id);

}  // namespace vantorix::sop
