// Checking a downloaded release before it is kept: a 200 MB archive's minisign signature
// (BLAKE2b-512 over the archive, then Ed25519), against `b2sum` hashing the same bytes from a file
// in the page cache, in the same run. The "ratio" counter is our time over b2sum's; it must stay
// at or below 1.5.
#include "platform/linux/minisign.h"

#include <benchmark/benchmark.h>

#include <sodium.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace linux = vantorix::platform::linux;

constexpr std::size_t kArchiveBytes = 200u << 20;

std::string base64(const unsigned char* bytes, std::size_t size) {
  // The encoded length counts the closing NUL that sodium_bin2base64 writes, so the buffer needs
  // room for it and pop_back drops it: 3 bytes take 5 characters here and return as 4.
  std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
  text.pop_back();
  return text;
}

std::string base64(const std::string& text) { return base64(reinterpret_cast<const unsigned char*>(text.data()), text.size()); }

// A signed release as the release tooling publishes it.
struct SignedArchive {
  std::vector<std::byte> bytes = std::vector<std::byte>(kArchiveBytes);
  std::string public_key;
  std::string signature;
  fs::path file;

  SignedArchive() {
    // sodium_init is negative only on failure; a repeated call returns 1, so each benchmark run
    // can build its own archive.
    if (sodium_init() < 0) std::abort();
    randombytes_buf(bytes.data(), bytes.size());
    std::array<unsigned char, 32> pk{};
    std::array<unsigned char, 64> sk{};
    crypto_sign_keypair(pk.data(), sk.data());
    std::array<unsigned char, 8> id{};
    randombytes_buf(id.data(), id.size());
    // The key line is 2 + 8 + 32 = 42 bytes: algorithm, key id, public key. The signature below
    // must carry the same id, since minisign pairs the two by it. The finished text, comment line
    // included, is encoded a second time.
    std::string key_line = "Ed" + std::string(id.begin(), id.end()) + std::string(pk.begin(), pk.end());
    public_key = base64("untrusted comment: minisign public key\n" + base64(key_line) + "\n");

    std::array<unsigned char, 64> hash{};
    // The signature is made over this unkeyed 64-byte digest, not over the archive; the "ED" tag
    // in the signature line marks that prehashed form.
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr, 0);
    std::array<unsigned char, 64> sig{};
    crypto_sign_detached(sig.data(), nullptr, hash.data(), hash.size(), sk.data());
    const std::string comment = "timestamp:1765000000";
    // The second signature covers the first one's 64 raw bytes and then the trusted comment, 64 +
    // 20 = 84 bytes, which ties the comment to this signature.
    std::string signed_comment = std::string(sig.begin(), sig.end()) + comment;
    std::array<unsigned char, 64> global{};
    crypto_sign_detached(global.data(), nullptr, reinterpret_cast<const unsigned char*>(signed_comment.data()),
                         signed_comment.size(), sk.data());
    signature = base64("untrusted comment: signature\n" + base64("ED" + std::string(id.begin(), id.end()) +
                                                                   std::string(sig.begin(), sig.end())) +
                       "\ntrusted comment: " + comment + "\n" + base64(global.data(), global.size()) + "\n");

    std::string pattern = (fs::temp_directory_path() / "vantorix-archive-XXXXXX").string();
    // mkstemp replaces the X's in place, so the path is taken from pattern only afterwards. The
    // stream below opens the file again by name.
    const int descriptor = ::mkstemp(pattern.data());
    ::close(descriptor);
    file = pattern;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  ~SignedArchive() { fs::remove(file); }
};

double seconds_of(auto&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void VerifyArchiveAgainstB2sum(benchmark::State& state) {
  SignedArchive archive;
  const auto key = linux::read_minisign_public_key(archive.public_key);
  if (!key) {
    state.SkipWithError("the key does not read");
    return;
  }
  const std::string b2sum = "b2sum " + archive.file.string() + " > /dev/null";
  (void)std::system(b2sum.c_str());  // the file into the page cache
  // Both are totals over the iterations, so the ratio is one of sums, not a mean of ratios. The
  // b2sum side includes starting a shell and the program.
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    ours += seconds_of([&] {
      if (!linux::verify_minisign(*key, archive.signature, archive.bytes)) state.SkipWithError("the signature did not verify");
    });
    theirs += seconds_of([&] {
      if (std::system(b2sum.c_str()) != 0) state.SkipWithError("b2sum failed");
    });
  }
  state.counters["ratio"] = ours / theirs;
  // Decimal megabytes: 5 iterations taking 2 s in total give 209,715,200 × 5 / 2 / 1e6, about 524.
  state.counters["verify_MBps"] = static_cast<double>(kArchiveBytes) * static_cast<double>(state.iterations()) / ours / 1e6;
  state.counters["b2sum_MBps"] = static_cast<double>(kArchiveBytes) * static_cast<double>(state.iterations()) / theirs / 1e6;
}
// b2sum works in a child process, so wall time is reported. That time spans both programs; the
// counters tell them apart.
BENCHMARK(VerifyArchiveAgainstB2sum)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
