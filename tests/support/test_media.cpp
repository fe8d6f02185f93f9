#include "support/test_media.h"

#include "support/child_process.h"
#include "support/file_text.h"

#include <array>
#include <cstdint>

namespace vantorix::test_support {

bool make_media(const std::filesystem::path& file, const std::vector<std::string>& arguments) {
  const auto ffmpeg = find_program("ffmpeg");
  if (!ffmpeg) return false;
  std::vector<std::string> command = {*ffmpeg, "-v", "error", "-nostdin", "-y"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  command.push_back(file.string());
  ChildProcess child;
  if (!child.start(command)) return false;
  const auto exit = child.wait_for_exit();
  return exit && exit->exit_code == 0;
}

bool rotate_first_track(const std::filesystem::path& file) {
  std::string bytes = read_file_text(file);
  const std::size_t header = bytes.find("tkhd");
  // Version 0: flags, two times, the track id, a reserved word, the duration, eight reserved
  // bytes, layer, group, volume and two reserved bytes come before the matrix.
  const std::size_t matrix = header + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 8 + 2 + 2 + 2 + 2;
  if (header == std::string::npos || bytes[header + 4] != 0 || matrix + 36 > bytes.size()) return false;
  // 16.16 fixed point a, b, u, c, d, v, x, y, w: a 90° turn has b = 1 and c = -1.
  const std::array<std::uint32_t, 9> turned = {0, 0x00010000, 0, 0xFFFF0000, 0, 0, 0, 0, 0x40000000};
  for (std::size_t i = 0; i < turned.size(); ++i) {
    for (int byte = 0; byte < 4; ++byte) {
      bytes[matrix + i * 4 + static_cast<std::size_t>(byte)] = static_cast<char>((turned[i] >> (24 - 8 * byte)) & 0xFF);
    }
  }
  write_file_text(file, bytes);
  return true;
}

}  // namespace vantorix::test_support
