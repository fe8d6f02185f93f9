#pragma once

#include "common/guarded.h"
#include "common/json/json.h"
#include "common/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The pictures of documentation exports, downloaded by the core and kept until the export's
// archive is written: the page learns only each picture's type and size, writes the texts that
// name them, and hands back the plan of the archive (doc_export.h), so the bytes never travel to
// the page and back.
namespace vantorix::agents {

inline constexpr std::string_view kArticleTooLargeToExport =
    "This article is too large to export here. Export it from the Vantorix editor.";
// The bytes of pictures one export may download, 300 MiB.
inline constexpr std::uint64_t kExportImageBudgetBytes = 314'572'800;
// Downloads under way at once for one export.
inline constexpr std::size_t kImagesAtOnce = 4;

// One downloaded picture as the page names it in the export's texts.
struct HeldImage {
  std::string mime_type;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint64_t size_bytes = 0;

  friend bool operator==(const HeldImage&, const HeldImage&) = default;
};

constexpr auto json_record(common::json::Tag<HeldImage>) {
  namespace json = common::json;
  using H = HeldImage;
  return json::record<H>("HeldImage", json::required("mimeType", &H::mime_type), json::required("width", &H::width),
                         json::required("height", &H::height), json::required("sizeBytes", &H::size_bytes));
}

// The reply of `doc_export_images`: the batch that keeps the bytes, and per address, in order,
// the picture or null when it is missing (the download failed, or the bytes are no picture).
struct ExportImageBatch {
  std::string batch_id;
  std::vector<std::optional<HeldImage>> images;

  friend bool operator==(const ExportImageBatch&, const ExportImageBatch&) = default;
};

constexpr auto json_record(common::json::Tag<ExportImageBatch>) {
  namespace json = common::json;
  using B = ExportImageBatch;
  return json::record<B>("ExportImageBatch", json::required("batchId", &B::batch_id),
                         json::required("images", &B::images));
}

struct DocExportImageLimits {
  std::uint64_t budget_bytes = kExportImageBudgetBytes;
  // A batch not taken within this time is dropped; so is the oldest beyond `most_batches`.
  std::chrono::minutes keep_for = std::chrono::minutes(5);
  std::size_t most_batches = 4;
};

// Thread-safe: exports fetch and take their batches at once; the lock is held only to enter or
// take out a batch, never while downloading.
class DocExportImages {
 public:
  using synchronisation = common::SynchronisesItself;
  // Downloads one picture (fetch_doc_image with its address checks); blocks.
  using ImageFetch = std::function<common::Result<std::string>(std::string_view url)>;
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  explicit DocExportImages(DocExportImageLimits limits = {}, Clock clock = &std::chrono::steady_clock::now);

  // Downloads the addresses four at a time and keeps the pictures as a new batch. Once the bytes
  // downloaded pass the budget (300 MiB) nothing more is fetched and the call fails with "This
  // article is too large to export here. Export it from the Vantorix editor." (nothing kept). A
  // download that fails, or bytes that are no picture, leave that picture missing. Blocks on the
  // network.
  common::Result<ExportImageBatch> fetch(std::span<const std::string> urls, const ImageFetch& fetch);

  // The bytes of the batch's pictures, in order (a missing one empty), taken out: a batch is
  // written once. None for an id that is not kept (never made, taken, or dropped).
  std::optional<std::vector<std::string>> take(std::string_view batch_id);

  // Frees the batch at once, for an export that ends before its archive is written (its page
  // refused it); its place then goes to the next batch. An id that is not kept frees nothing.
  void release(std::string_view batch_id);

 private:
  struct Batch {
    std::string id;
    std::chrono::steady_clock::time_point made;
    std::vector<std::string> bytes;
  };
  struct Shared {
    std::mutex mutex;            // guards the two below
    std::vector<Batch> batches;  // oldest first
    std::uint64_t next_id = 1;
  };

  std::string keep(std::vector<std::string> bytes);

  DocExportImageLimits limits_;
  Clock clock_;
  std::unique_ptr<Shared> shared_ = std::make_unique<Shared>();
};

}  // namespace vantorix::agents
