#pragma once

#include <filesystem>
#include <string>

namespace vantorix::cloud {

// Records beside the screenshot (its "<stem>.share.json") the address at which it is shared and
// when, replacing an earlier record; the screenshot list shows that address. A failed write is
// dropped: the screenshot then simply shows no share address.
// Thread-safe: writes that one file only.
void write_share_sidecar(const std::filesystem::path& screenshot, const std::string& share_url);

}  // namespace vantorix::cloud
