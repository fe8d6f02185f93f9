/*
 * Builds a gzip-compressed ustar archive in memory. gzip_tar() has tar() lay out a 512-byte header
 * per member, its content and an end marker, and hands the result to gzip(), which can also
 * compress other bytes. Failures of zlib surface as std::runtime_error.
 */
#include "support/release_archive.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace vantorix::test_support {
namespace {

// Zero-padded octal of width - 1 digits plus the closing NUL: 0755 in width 8 becomes "0000755".
void put_octal(std::array<char, 512>& header, std::size_t offset, std::size_t width, unsigned long long value) {
  std::snprintf(header.data() + offset, width, "%0*llo", static_cast<int>(width - 1), value);
}

std::string tar(const std::vector<TarMember>& members) {
  std::string out;
  for (const TarMember& member : members) {
    std::array<char, 512> header{};
    std::memcpy(header.data(), member.name.data(), std::min<std::size_t>(member.name.size(), 100));
    put_octal(header, 100, 8, 0755);
    put_octal(header, 108, 8, 0);
    put_octal(header, 116, 8, 0);
    put_octal(header, 124, 12, member.type == '0' ? member.content.size() : 0);
    put_octal(header, 136, 12, 1765000000);
    // The checksum counts its own field as eight spaces, so these go in before the sum is taken
    // and the digits replace them afterwards.
    std::memset(header.data() + 148, ' ', 8);
    header[156] = member.type;
    std::memcpy(header.data() + 157, member.link_target.data(), std::min<std::size_t>(member.link_target.size(), 100));
    std::memcpy(header.data() + 257, "ustar\0" "00", 8);
    unsigned sum = 0;
    for (char c : header) sum += static_cast<unsigned char>(c);
    std::snprintf(header.data() + 148, 8, "%06o", sum);
    header[155] = ' ';
    out.append(header.data(), header.size());
    if (member.type == '0') {
      out += member.content;
      // Pads the content to the next 512-byte boundary: 700 bytes get 324 more, while 1024 get
      // none thanks to the outer remainder.
      out.append((512 - member.content.size() % 512) % 512, '\0');
    }
  }
  out.append(1024, '\0');
  return out;
}

}  // namespace

std::vector<std::byte> gzip(const std::string& bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  // Sized for the worst case, so that one deflate() call with Z_FINISH can end the stream.
  std::vector<std::byte> out(deflateBound(&stream, bytes.size()) + 64);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(stream.total_out);
  return out;
}

std::vector<std::byte> gzip_tar(const std::vector<TarMember>& members) { return gzip(tar(members)); }

}  // namespace vantorix::test_support
