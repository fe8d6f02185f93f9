// Build step: compresses every file of the interface's output folder with brotli and writes the
// C++ source of the asset table (a perfect hash keyed by path).
//   embed_assets <folder> <output.cpp> [<cache folder>]
// A missing folder gives an empty table (a build without the interface). Brotli at its highest
// quality takes long on large files (the segmentation runtime alone, some 40 s), so files are
// compressed on every core, and compressed files are kept in the cache folder by their content:
// only changed files are compressed again. The cache may be shared by several build folders and
// clones at once; entries are written whole under a unique name and renamed into place.
#include "context/asset_table.h"

#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string compress(const std::string& bytes) {
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_DEFAULT_MODE, bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data()))) {
    std::cerr << "embed_assets: brotli failed\n";
    std::exit(1);
  }
  out.resize(size);
  return out;
}

// Octal escapes are always three digits, so no following character can extend them.
void write_literal(std::ostream& out, const std::string& bytes) {
  out << '"';
  std::size_t column = 0;
  for (unsigned char c : bytes) {
    char buffer[5];
    std::snprintf(buffer, sizeof buffer, "\\%03o", c);
    out << buffer;
    if (++column == 40) {
      out << "\"\n\"";
      column = 0;
    }
  }
  out << '"';
}

// A file's cache name: two 64-bit FNV-1a hashes of its bytes (different offsets) and its size.
std::string content_key(const std::string& bytes) {
  std::uint64_t first = 14695981039346656037ull;
  std::uint64_t second = 0x84222325cbf29ce4ull;
  for (unsigned char c : bytes) {
    first = (first ^ c) * 1099511628211ull;
    second = (second ^ c) * 1099511628211ull;
  }
  char key[64];
  std::snprintf(key, sizeof key, "%016llx%016llx-%zu", static_cast<unsigned long long>(first),
                static_cast<unsigned long long>(second), bytes.size());
  return key;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Entries no build has used for this long go; others may belong to another folder's interface.
constexpr auto kUnusedEntryAge = std::chrono::hours(24 * 14);

// The compressed bytes from the cache, else compressed now and kept there (written whole under a
// name of this process first, so an interrupted or concurrent build never reads a cut entry). A
// used entry is touched, which keeps it from the pruning.
std::string compress_cached(const std::string& bytes, const fs::path& cache, const std::string& writer) {
  if (cache.empty()) return compress(bytes);
  const fs::path entry = cache / (content_key(bytes) + ".br");
  std::error_code error;
  if (fs::is_regular_file(entry, error)) {
    std::string cached = read_file(entry);
    if (!cached.empty() || bytes.empty()) {
      fs::last_write_time(entry, fs::file_time_type::clock::now(), error);
      return cached;
    }
  }
  std::string compressed = compress(bytes);
  const fs::path temporary = entry.string() + "." + writer + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << compressed;
    if (!out.flush()) return compressed;
  }
  fs::rename(temporary, entry, error);
  return compressed;
}

void prune_cache(const fs::path& cache) {
  const auto oldest = fs::file_time_type::clock::now() - kUnusedEntryAge;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(cache, error)) {
    if (entry.last_write_time(error) < oldest) fs::remove(entry.path(), error);
  }
}

// Every file's compressed bytes, in the order given, compressed on all cores.
std::vector<std::string> compress_all(const std::vector<fs::path>& sources, const fs::path& cache) {
  std::vector<std::string> compressed(sources.size());
  const std::string writer = std::to_string(::getpid());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < sources.size(); i = next++)
      compressed[i] = compress_cached(read_file(sources[i]), cache, writer);
  };
  {
    std::vector<std::jthread> workers;
    const unsigned count = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned t = 1; t < count; ++t) workers.emplace_back(work);
    work();
  }
  return compressed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: embed_assets <folder> <output.cpp> [<cache folder>]\n";
    return 2;
  }
  const fs::path folder = argv[1];
  const fs::path cache = argc == 4 ? fs::path(argv[3]) : fs::path();
  if (!cache.empty()) fs::create_directories(cache);
  std::vector<fs::path> sources;
  if (fs::is_directory(folder)) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) sources.push_back(entry.path());
    }
  }
  const std::vector<std::string> compressed = compress_all(sources, cache);
  if (!cache.empty()) prune_cache(cache);
  std::vector<std::pair<std::string, std::string>> files;  // path, compressed
  for (std::size_t i = 0; i < sources.size(); ++i)
    files.emplace_back("/" + fs::relative(sources[i], folder).generic_string(), compressed[i]);
  std::sort(files.begin(), files.end());

  std::vector<std::string> paths;
  for (const auto& file : files) paths.push_back(file.first);
  const vantorix::context::AssetLayout layout = vantorix::context::plan_asset_layout(paths);
  const std::size_t slots = layout.slot_count;
  const std::vector<int>& slot_of = layout.slot_of;

  std::ostringstream out;
  out << "// Generated by embed_assets from the interface's build; do not edit.\n"
         "#include \"context/asset_table.h\"\n\n#include <array>\n\nnamespace vantorix::context {\nnamespace {\n\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    out << "// " << files[i].first << "\nconstexpr char kAsset" << i << "[] =\n";
    write_literal(out, files[i].second);
    out << ";\n\n";
  }
  out << "const std::array<AssetEntry, " << slots << "> kSlots = {{\n";
  for (std::size_t s = 0; s < slots; ++s) {
    const int i = slot_of[s];
    if (i < 0) {
      out << "    {},\n";
    } else {
      out << "    {\"" << files[i].first << "\", {reinterpret_cast<const std::uint8_t*>(kAsset" << i << "), "
          << files[i].second.size() << "}},\n";
    }
  }
  out << "}};\n\n}  // namespace\n\nAssetTable embedded_asset_table() { return AssetTable(kSlots, " << layout.seed
      << "u); }\n\n}  // namespace vantorix::context\n";

  // Rewrite only on change, so an unchanged interface does not rebuild the core.
  const std::string text = out.str();
  std::ifstream existing(argv[2], std::ios::binary);
  std::stringstream old;
  old << existing.rdbuf();
  if (old.str() != text) std::ofstream(argv[2], std::ios::binary) << text;
  return 0;
}
