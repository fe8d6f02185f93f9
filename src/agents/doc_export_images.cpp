#include "agents/doc_export_images.h"

#include "agents/article_image.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace vantorix::agents {

DocExportImages::DocExportImages(DocExportImageLimits limits, Clock clock) : limits_(limits), clock_(std::move(clock)) {
  limits_.most_batches = std::max<std::size_t>(limits_.most_batches, 1);
}

common::Result<ExportImageBatch> DocExportImages::fetch(std::span<const std::string> urls, const ImageFetch& fetch) {
  std::vector<std::string> bytes(urls.size());
  std::atomic<std::size_t> next = 0;
  std::atomic<std::uint64_t> downloaded = 0;
  {
    // Each worker takes the next address until none is left or the budget is spent.
    auto work = [&] {
      for (std::size_t at = next.fetch_add(1); at < urls.size(); at = next.fetch_add(1)) {
        if (downloaded.load() > limits_.budget_bytes) return;
        auto fetched = fetch(urls[at]);
        // A picture that cannot be had is missing from the export, as the page counts it.
        if (!fetched || !read_article_image(*fetched)) continue;
        downloaded.fetch_add(fetched->size());
        bytes[at] = *std::move(fetched);
      }
    };
    std::vector<std::jthread> workers;
    for (std::size_t i = 0; i < std::min(kImagesAtOnce, urls.size()); ++i) workers.emplace_back(work);
  }  // the workers are joined here
  if (downloaded.load() > limits_.budget_bytes) {
    return common::AppError::message(std::string(kArticleTooLargeToExport));
  }
  ExportImageBatch batch;
  batch.images.reserve(bytes.size());
  for (const std::string& picture : bytes) {
    const auto image = read_article_image(picture);
    if (!image) {
      batch.images.emplace_back();
      continue;
    }
    batch.images.push_back(HeldImage{std::string(image->mime_type), image->width, image->height, picture.size()});
  }
  batch.batch_id = keep(std::move(bytes));
  return batch;
}

std::string DocExportImages::keep(std::vector<std::string> bytes) {
  const auto now = clock_();
  std::vector<Batch> dropped;  // freed after the lock is let go
  std::lock_guard lock(shared_->mutex);
  auto& batches = shared_->batches;
  auto expired =
      std::ranges::stable_partition(batches, [&](const Batch& batch) { return now - batch.made < limits_.keep_for; });
  std::move(expired.begin(), expired.end(), std::back_inserter(dropped));
  batches.erase(expired.begin(), expired.end());
  while (batches.size() >= limits_.most_batches) {
    dropped.push_back(std::move(batches.front()));
    batches.erase(batches.begin());
  }
  std::string id = std::to_string(shared_->next_id++);
  batches.push_back(Batch{id, now, std::move(bytes)});
  return id;
}

std::optional<std::vector<std::string>> DocExportImages::take(std::string_view batch_id) {
  std::lock_guard lock(shared_->mutex);
  auto& batches = shared_->batches;
  auto found = std::ranges::find(batches, batch_id, &Batch::id);
  if (found == batches.end()) return std::nullopt;
  std::vector<std::string> bytes = std::move(found->bytes);
  batches.erase(found);
  return bytes;
}

void DocExportImages::release(std::string_view batch_id) {
  // The bytes taken out are freed here, after the lock is let go.
  take(batch_id);
}

}  // namespace vantorix::agents
