/*
 * Turns paths into a URI list byte by byte, so a multi-byte character becomes several escapes in a
 * row.
 */
#include "platform/clipboard.h"

#include <array>

namespace vantorix::platform {

namespace {

bool is_unreserved(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
         byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
}

}  // namespace

std::string file_uri_list(std::span<const std::filesystem::path> files) {
  constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                         '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  std::string list;
  for (const auto& file : files) {
    list += "file://";
    for (const char character : file.native()) {
      // Where char is signed, a byte above 0x7F would be negative and index kHex out of bounds
      // without this cast.
      const auto byte = static_cast<unsigned char>(character);
      if (is_unreserved(byte)) {
        list.push_back(character);
      } else {
        list.push_back('%');
        // High half first: a space, 0x20, gives "%20" and 0xC3 gives "%C3".
        list.push_back(kHex[byte >> 4]);
        list.push_back(kHex[byte & 0x0F]);
      }
    }
    list += "\r\n";
  }
  return list;
}

}  // namespace vantorix::platform
