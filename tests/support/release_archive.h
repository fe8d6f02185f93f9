#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::test_support {

// One member of a tar file: a regular file ('0'), a folder ('5'), a symbolic link ('2') …
struct TarMember {
  TarMember(std::string name, std::string content, char type = '0', std::string link_target = {})
      : name(std::move(name)), content(std::move(content)), type(type), link_target(std::move(link_target)) {}

  std::string name;
  std::string content;
  char type;
  std::string link_target;
};

// A ustar file of the members, gzip-compressed, as the release tooling packs an archive.
std::vector<std::byte> gzip_tar(const std::vector<TarMember>& members);
// The bytes gzip-compressed.
std::vector<std::byte> gzip(const std::string& bytes);

}  // namespace vantorix::test_support
