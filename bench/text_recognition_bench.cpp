// Reading text and codes, each against the program a user would otherwise run, in the same run on
// the same picture. A 1920 × 1080 screenshot of 28 lines of 18-pixel DejaVu Sans goes through
// run_vision_ocr (Tesseract, its lines read on every core) against the `tesseract` command as
// installed, in interleaved rounds: wall time at most 0.6 times the command's, at no higher a
// character error rate, and the first reading after the recogniser is made within 1.3 times a
// warm one. The code step alone (ZXing on the decoded picture) reads a 1440 × 900 picture holding a
// QR code against `zbarimg --nodbus -q`, at most half its wall time.
#include "platform/linux/leptonica_picture.h"
#include "platform/linux/tesseract_image_recognizer.h"
#include "platform/linux/zxing_code_reader.h"
#include "round_figures.h"
#include "screenshots/ocr/run_vision_ocr.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <benchmark/benchmark.h>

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

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// Edit distance (substitutions, insertions and deletions) between two sequences.
template <class Sequence>
std::size_t edit_distance(const Sequence& truth, const Sequence& read) {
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

// The words joined by single spaces: how lines and blanks are laid out is not what is measured.
std::string spaced_words(const std::string& text) {
  std::string joined;
  for (const std::string& word : words_of(text)) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

// Characters wrong per character drawn.
double character_error_rate(const std::string& truth, const std::string& read) {
  const std::string expected = spaced_words(truth);
  return double(edit_distance(expected, spaced_words(read))) / double(expected.size());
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

// Twenty-eight lines of fourteen of the same words, as a screenful of an application shows them.
std::string screenshot_text() {
  const std::string page = page_text();
  std::istringstream lines(page);
  std::string text;
  std::string line;
  for (int kept = 0; kept < 28 && std::getline(lines, line); ++kept) {
    const std::vector<std::string> words = words_of(line);
    for (std::size_t i = 0; i < 14 && i < words.size(); ++i) text += (i ? " " : "") + words[i];
    text += '\n';
  }
  return text;
}

constexpr int kScreenshotRounds = 7;

void BM_ScreenshotTextAgainstTesseract(benchmark::State& state) {
  test_support::TemporaryFolder folder;
  const fs::path page = folder.path() / "screenshot.png";
  const std::string truth = screenshot_text();
  const auto convert = test_support::find_program("convert");
  const auto tesseract = test_support::find_program("tesseract");
  if (!convert || !tesseract ||
      !make_picture({*convert, "-size", "1920x1080", "xc:white", "-font", "DejaVu-Sans", "-pointsize", "18", "-fill",
                     "black", "-annotate", "+40+40", truth, page.string()})) {
    state.SkipWithError("ImageMagick and the tesseract command are needed (install_deps.sh --bench)");
    return;
  }
  const std::string bytes = test_support::read_file_text(page);
  for (auto _ : state) {
    state.counters["load_1min_before"] = vantorix::bench::load_average_1min();
    // The application makes its recogniser as it starts; the first reading right after stands
    // for a user's first one, before any engine has read anything.
    const auto made_at = Clock::now();
    vantorix::platform::linux::TesseractImageRecognizer recognizer;
    auto first = vantorix::screenshots::run_vision_ocr(recognizer, bytes);
    const double first_seconds = seconds_since(made_at);
    if (!first) throw std::runtime_error(first.error().display());
    std::vector<double> ours;
    std::vector<double> ours_cpu;
    std::vector<double> theirs;
    std::vector<double> theirs_cpu;
    std::vector<double> ratios;
    double our_errors = 0;
    double their_errors = 0;
    for (int round = 0; round < kScreenshotRounds; ++round) {
      const double cpu_before = test_support::own_cpu_time().count();
      const auto start = Clock::now();
      auto read = vantorix::screenshots::run_vision_ocr(recognizer, bytes);
      ours.push_back(seconds_since(start));
      ours_cpu.push_back(test_support::own_cpu_time().count() - cpu_before);
      if (!read) throw std::runtime_error(read.error().display());
      our_errors = std::max(our_errors, character_error_rate(truth, read->text));
      const fs::path output = folder.path() / "theirs";
      const Run their_run = run_program({*tesseract, page.string(), output.string()});
      theirs.push_back(their_run.wall);
      theirs_cpu.push_back(their_run.cpu);
      ratios.push_back(ours.back() / their_run.wall);
      their_errors =
          std::max(their_errors, character_error_rate(truth, test_support::read_file_text(output.string() + ".txt")));
    }
    state.SetIterationTime(*std::ranges::min_element(ours));
    vantorix::bench::set_round_counters(state, "wall_ratio", ratios);
    vantorix::bench::set_round_counters(state, "ours_s", ours);
    vantorix::bench::set_round_counters(state, "ours_cpu_s", ours_cpu);
    vantorix::bench::set_round_counters(state, "tesseract_s", theirs);
    vantorix::bench::set_round_counters(state, "tesseract_cpu_s", theirs_cpu);
    std::vector<double> sorted = ours;
    std::ranges::sort(sorted);
    state.counters["first_over_warm"] = first_seconds / sorted[sorted.size() / 2];
    state.counters["our_cer"] = our_errors;
    state.counters["tesseract_cer"] = their_errors;
    state.counters["load_1min_after"] = vantorix::bench::load_average_1min();
  }
}
BENCHMARK(BM_ScreenshotTextAgainstTesseract)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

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
