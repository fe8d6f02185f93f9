/*
 * Downloads a speech model into a part file and gives it its final name only once size and digest
 * match the catalogue row. http.get drives the transfer through handlers that share one PartFile
 * and the removes_part flag: the head opens the file, each piece is appended, and the cancel flag
 * is watched throughout. After the transfer the file is synced, closed, hashed and renamed, in
 * that order, so an unchecked download never appears under the model's name.
 */
#include "transcription/model_download.h"

#include "common/file_descriptor.h"
#include "common/remove_quietly.h"
#include "platform/url.h"
#include "transcription/transcription_errors.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <memory>
#include <system_error>
#include <vector>

namespace vantorix::transcription {
namespace {

constexpr std::string_view kDamaged = "The downloaded model was damaged or incomplete. Retry to download it again.";
constexpr std::uint64_t kProgressStepBytes = 4194304;
constexpr std::size_t kDigestPieceBytes = 1048576;

// Lets a unique_ptr own the OpenSSL context, so every return of sha256_file_hex frees it.
struct DigestFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// The part file's state while the body arrives.
struct PartFile {
  std::filesystem::path path;
  std::optional<common::FileDescriptor> file;  // open from the head on
  std::uint64_t expected = 0;
  // Counts bytes after they are written, and serves the size limit, the progress and the final
  // size check.
  std::uint64_t received = 0;
  std::uint64_t last_reported = 0;
};

}  // namespace

std::string speech_models_url(std::optional<std::string_view> configured) {
  if (configured && !configured->empty()) {
    const auto url = platform::parse_url(*configured);
    const bool is_allowed = url && (url->scheme == "https" || (url->scheme == "http" && url->host == "127.0.0.1"));
    if (is_allowed) {
      // The download adds its own "/" before the file name, so a base ending in "m//" is cut back
      // to "m".
      std::string base(*configured);
      while (base.ends_with('/')) base.pop_back();
      return base;
    }
  }
  return std::string(kDefaultSpeechModelsUrl);
}

common::Result<std::filesystem::path> download_whisper_model(platform::HttpDownloads& http,
                                                             const ModelDownload& download) {
  std::error_code error;
  std::filesystem::create_directories(download.models_folder, error);
  if (error) return common::AppError::file(error);
  const auto model_path = download.models_folder / download.model.file_name;
  PartFile part;
  part.path = model_path;
  // "ggml-base.bin" becomes "ggml-base.bin.part" in the same folder, which lets the last step be a
  // plain rename.
  part.path.replace_extension("bin.part");
  // Set by the handlers on a cancel or an oversized body; after other transfer errors the part
  // file is left for the next attempt to truncate.
  bool removes_part = false;

  platform::HttpDownloadHandlers handlers;
  handlers.on_head = [&](const platform::HttpHead& head) -> common::Result<void> {
    // Checked before the file is opened, so a refusal neither creates nor truncates a part file.
    if (head.status < 200 || head.status > 299) {
      std::string status = std::to_string(head.status);
      if (!head.reason.empty()) status += " " + head.reason;
      return common::AppError::message("The model download was refused (" + status + ")");
    }
    // Used for the progress fraction only; the size limit and the final check go by the catalogue.
    part.expected = head.content_length.value_or(download.model.size_bytes);
    auto opened = common::FileDescriptor::open(part.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (!opened) return opened.error();
    part.file.emplace(std::move(*opened));
    return {};
  };
  const auto stop_if_cancelled = [&]() -> common::Result<void> {
    if (download.cancel == nullptr || !download.cancel->load()) return {};
    // Only marks the part for removal, which waits until get has returned and the file is closed.
    removes_part = true;
    return common::AppError::message(std::string(kCancelled));
  };
  // Also while the server sends nothing: a stalled download stops at once, not at its time-out.
  handlers.keep_going = stop_if_cancelled;
  handlers.on_piece = [&](std::span<const std::byte> piece) -> common::Result<void> {
    if (auto going = stop_if_cancelled(); !going) return going;
    // A server that sends more than the model's size is not sending the model; stop before the
    // disk fills.
    if (part.received + piece.size() > download.model.size_bytes) {
      // With a model of 100 bytes and 90 received, a piece of 10 is taken, while one of 11 is
      // refused before any of it is written.
      removes_part = true;
      return common::AppError::message(std::string(kDamaged));
    }
    if (auto written = common::write_all(part.file->get(), piece); !written) return written.error();
    part.received += piece.size();
    // The first report comes once 4,194,304 bytes are in, and the next step counts from the bytes
    // reported then. A last stretch shorter than a step goes unreported, so a fraction of 1 is no
    // sign of the end.
    if (part.received - part.last_reported >= kProgressStepBytes) {
      part.last_reported = part.received;
      // A declared length of 0 would otherwise divide by zero.
      const double expected = part.expected == 0 ? 1.0 : static_cast<double>(part.expected);
      if (download.on_progress) download.on_progress(static_cast<double>(part.received) / expected);
    }
    return {};
  };
  const std::string url = download.base_url + "/" + std::string(download.model.file_name);
  auto fetched = http.get(url, handlers);
  if (!fetched) {
    part.file.reset();
    if (removes_part) common::remove_quietly(part.path);
    return fetched.error();
  }
  // Still empty if get succeeded without on_head having opened the file; using it below would be
  // undefined.
  if (!part.file) return common::AppError::message(std::string(kDamaged));
  // Flushes the data before the rename, so that a crash is less likely to leave the final name on
  // incomplete content.
  if (::fsync(part.file->get()) != 0) return common::last_system_error();
  part.file.reset();

  common::Result<std::string> digest = common::AppError::message("");
  // An exception while hashing, such as a failed buffer allocation, becomes an ordinary error here
  // and does not leave the function.
  try {
    digest = sha256_file_hex(part.path);
  } catch (const std::exception& stopped) {
    return common::AppError::message(std::string("Could not check the model: ") + stopped.what());
  }
  if (!digest) return digest.error();
  // The digest is read back from disk, so it covers the writing as well as the transfer.
  if (part.received != download.model.size_bytes || *digest != download.model.sha256) {
    common::remove_quietly(part.path);
    return common::AppError::message(std::string(kDamaged));
  }
  std::filesystem::rename(part.path, model_path, error);
  if (error) return common::AppError::file(error);
  return model_path;
}

common::Result<std::string> sha256_file_hex(const std::filesystem::path& file) {
  auto opened = common::FileDescriptor::open(file, O_RDONLY | O_CLOEXEC);
  if (!opened) return opened.error();
  std::unique_ptr<EVP_MD_CTX, DigestFree> context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    return common::AppError::file("the digest could not start");
  }
  // One fixed buffer keeps memory at 1 MiB even for models of several hundred megabytes.
  std::vector<unsigned char> buffer(kDigestPieceBytes);
  while (true) {
    const ssize_t count = ::read(opened->get(), buffer.data(), buffer.size());
    if (count == 0) break;
    if (count < 0) {
      // A signal interrupted the read before it delivered anything, so the same read is simply
      // repeated.
      if (errno == EINTR) continue;
      return common::last_system_error();
    }
    EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(count));
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest, &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    // The high half of the byte comes first: 0x3f is written as "3f", so 32 bytes make 64
    // characters.
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 0xF]);
  }
  return text;
}

}  // namespace vantorix::transcription
