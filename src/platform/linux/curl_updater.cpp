/*
 * Finds, fetches and installs a release of the application. Control runs from check, which reads
 * the manifest, to download, which checks the archive's signature and signed version, to install,
 * which puts the extracted executable in place of the configured one. The key is parsed once in
 * create, so a malformed one fails there and not at the first download.
 */
#include "platform/linux/curl_updater.h"

#include "common/atomic_file.h"
#include "platform/linux/https_client.h"
#include "platform/linux/release_manifest.h"
#include "platform/linux/signed_release_version.h"
#include "platform/linux/update_archive.h"

#include <string>

namespace vantorix::platform::linux {
namespace {

namespace fs = std::filesystem;

// Mode 755: the owner may read, write and run the file, others may read and run it.
constexpr fs::perms kExecutablePermissions = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec;

// A view into the bytes, valid only as long as they are.
std::string_view text_of(std::span<const std::byte> bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

common::Result<std::unique_ptr<Updater>> CurlUpdater::create(const UpdaterSettings& settings) {
  auto key = read_minisign_public_key(settings.public_key);
  if (!key) return key.error();
  return std::unique_ptr<Updater>(std::make_unique<CurlUpdater>(settings, *key));
}

common::Result<std::optional<ReleaseUpdate>> CurlUpdater::check() {
  auto body = https_get_body(settings_.manifest_url, settings_.request_timeout, false, "Manifest request");
  if (!body) return body.error();
  return read_release_manifest(text_of(*body), settings_.current_version, release_platform_key());
}

common::Result<std::vector<std::byte>> CurlUpdater::download(const ReleaseUpdate& update, const ChunkCallback& on_chunk) {
  auto body = https_get_body(update.archive_url, settings_.request_timeout, true, "Download request", on_chunk);
  if (!body) return body.error();
  // The signature covers the archive as a whole, so the check waits for the full body, and the
  // bytes are returned only after it passes.
  auto trusted_comment = verify_minisign(key_, update.signature, *body);
  if (!trusted_comment) return trusted_comment.error();
  // A valid signature does not say which release it belongs to. If the manifest offers 1.3.0 but
  // carries the archive and signature of 1.2.0, the signature passes and this comparison refuses
  // it.
  if (!names_release_version(*trusted_comment, update.version)) {
    return common::AppError::message(std::string(kSignedForAnotherVersion));
  }
  return body;
}

// The signature is not checked again here, so the caller must pass the bytes that download
// returned, unchanged.
common::Result<void> CurlUpdater::install(const ReleaseUpdate&, std::span<const std::byte> verified_archive) {
  auto executable = extract_release_executable(verified_archive);
  if (!executable) return executable.error();
  const fs::path& target = settings_.executable;
  auto writer = common::AtomicFileWriter::open(target, kExecutablePermissions);
  if (!writer) {
    return common::AppError::message("Vantorix cannot write to its folder " + target.parent_path().string() + " (" +
                                     writer.error().detail() + ")");
  }
  // A failed write returns before commit, so commit is reached only with the whole executable
  // written.
  if (auto written = writer->write(std::span<const std::byte>(*executable)); !written) return written;
  return writer->commit();
}

}  // namespace vantorix::platform::linux
