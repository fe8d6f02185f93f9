// Reading text and codes, each against the program a user would otherwise run, in the same run on
// the same picture. A 1440 × 900 page of 14-pixel DejaVu Sans text goes through run_vision_ocr
// (Tesseract on a loaded engine) against the `tesseract` command as installed, and against it again
// with OpenMP held to one thread; wall time must stay at most 0.8 times the command's, with no more
// processor time and no more word errors. The code step alone (ZXing on the decoded picture) reads
// a 1440 × 900 picture holding a QR code against `zbarimg --nodbus -q`, at most half its wall time.
#include "platform/linux/leptonica_picture.h"
#include "platform/linux/tesseract_image_recognizer.h"
#include "platform/linux/zxing_code_reader.h"
#include "screenshots/ocr/run_vision_ocr.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace platform = vantorix::platform;
namespace test_support = vantorix::test_support;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double thread_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// Word-level edit distance: substitutions, insertions and deletions against the drawn text.
std::size_t word_errors(const std::vector<std::string>& truth, const std::vector<std::string>& read) {
  std::vector<std::size_t> row(read.size() + 1);
  for (std::size_t j = 0; j <= read.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= truth.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= read.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (truth[i - 1] == read[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[read.size()];
}

struct Run {
  double wall = 0;
  double cpu = 0;
};

Run run_program(const std::vector<std::string>& command) {
  test_support::ChildProcess child;
  const auto start = Clock::now();
  if (!child.start(command)) throw std::runtime_error("could not start " + command.front());
  const auto exit = child.wait_for_exit();
  const double wall = seconds_since(start);
  if (!exit || exit->exit_code != 0) throw std::runtime_error(command.front() + " failed");
  return Run{wall, exit->cpu_seconds.count()};
}

bool make_picture(const std::vector<std::string>& arguments) {
  try {
    run_program(arguments);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Fifty lines of twenty common words each, as a page of an application shows them.
std::string page_text() {
  const std::vector<std::string> vocabulary = {
      "the",    "quick",    "brown",   "fox",    "jumps",  "over",  "lazy", "dog",     "recognition",
      "screen", "capture",  "library", "window", "editor", "guide", "step", "record",  "share",
      "export", "settings", "button",  "menu",   "file",   "text",  "code", "project", "version"};
  std::mt19937 random(26);
  std::string text;
  for (int line = 0; line < 44; ++line) {
    for (int word = 0; word < 20; ++word) text += (word ? " " : "") + vocabulary[random() % vocabulary.size()];
    text += '\n';
  }
  return text;
}

void BM_PageTextAgainstTesseract(benchmark::State& state) {
  test_support::TemporaryFolder folder;
  const fs::path page = folder.path() / "page.png";
  const std::string truth = page_text();
  const auto convert = test_support::find_program("convert");
  const auto tesseract = test_support::find_program("tesseract");
  if (!convert || !tesseract ||
      !make_picture({*convert, "-size", "1440x900", "xc:white", "-font", "DejaVu-Sans", "-pointsize", "14", "-fill",
                     "black", "-annotate", "+20+30", truth, page.string()})) {
    state.SkipWithError("ImageMagick and the tesseract command are needed (install_deps.sh --bench)");
    return;
  }
  const std::string bytes = test_support::read_file_text(page);
  vantorix::platform::linux::TesseractImageRecognizer recognizer;
  // The application loads its engine once; the first read here stands for that.
  (void)vantorix::screenshots::run_vision_ocr(recognizer, bytes);
  const std::vector<std::string> truth_words = words_of(truth);
  for (auto _ : state) {
    const double cpu_before = thread_cpu_seconds();
    const auto start = Clock::now();
    auto ours = vantorix::screenshots::run_vision_ocr(recognizer, bytes);
    const Run our_run{seconds_since(start), thread_cpu_seconds() - cpu_before};
    if (!ours) throw std::runtime_error(ours.error().display());
    const fs::path output = folder.path() / "theirs";
    const Run theirs = run_program({*tesseract, page.string(), output.string()});
    const Run theirs_single = run_program(
        {"/usr/bin/env", "OMP_THREAD_LIMIT=1", *tesseract, page.string(), (folder.path() / "theirs_single").string()});
    state.SetIterationTime(our_run.wall);
    state.counters["ours_s"] = our_run.wall;
    state.counters["ours_cpu_s"] = our_run.cpu;
    state.counters["tesseract_s"] = theirs.wall;
    state.counters["tesseract_cpu_s"] = theirs.cpu;
    state.counters["wall_ratio"] = our_run.wall / theirs.wall;
    state.counters["tesseract_1_thread_s"] = theirs_single.wall;
    state.counters["tesseract_1_thread_cpu_s"] = theirs_single.cpu;
    state.counters["wall_ratio_1_thread"] = our_run.wall / theirs_single.wall;
    state.counters["our_word_errors"] = double(word_errors(truth_words, words_of(ours->text)));
    state.counters["tesseract_word_errors"] =
        double(word_errors(truth_words, words_of(test_support::read_file_text(output.string() + ".txt"))));
  }
}
BENCHMARK(BM_PageTextAgainstTesseract)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_QrCodeStepAgainstZbarimg(benchmark::State& state) {
  test_support::TemporaryFolder folder;
  const fs::path code = folder.path() / "code.png";
  const fs::path picture = folder.path() / "picture.png";
  const auto convert = test_support::find_program("convert");
  const auto qrencode = test_support::find_program("qrencode");
  const auto zbarimg = test_support::find_program("zbarimg");
  if (!convert || !qrencode || !zbarimg ||
      !make_picture({*qrencode, "-s", "6", "-o", code.string(), "https://vantorix.example/share/7Qm2xV9kLp"}) ||
      !make_picture({*convert,   "-size",     "1440x900",  "xc:white",  "-font",      "DejaVu-Sans",   "-pointsize",
                     "14",       "-fill",     "black",     "-annotate", "+20+30",     page_text(),     code.string(),
                     "-gravity", "southeast", "-geometry", "+60+60",    "-composite", picture.string()})) {
    state.SkipWithError("ImageMagick, qrencode and zbarimg are needed (install_deps.sh --bench)");
    return;
  }
  const std::string bytes = test_support::read_file_text(picture);
  const std::span<const std::uint8_t> encoded(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  auto decoded = vantorix::platform::linux::decode_picture(encoded);
  if (!decoded) {
    state.SkipWithError("the picture did not decode");
    return;
  }
  const std::vector<std::uint8_t> luminance = vantorix::platform::linux::luminance_bytes(**decoded);
  const int width = pixGetWidth(decoded->get());
  const int height = pixGetHeight(decoded->get());
  for (auto _ : state) {
    const auto start = Clock::now();
    const auto codes = vantorix::platform::linux::read_codes(luminance, width, height);
    const double ours = seconds_since(start);
    if (codes.size() != 1 || !codes[0].payload) throw std::runtime_error("the QR code was not read");
    const Run theirs = run_program({*zbarimg, "--nodbus", "-q", picture.string()});
    state.SetIterationTime(ours);
    state.counters["ours_s"] = ours;
    state.counters["zbarimg_s"] = theirs.wall;
    state.counters["wall_ratio"] = ours / theirs.wall;
  }
}
BENCHMARK(BM_QrCodeStepAgainstZbarimg)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
