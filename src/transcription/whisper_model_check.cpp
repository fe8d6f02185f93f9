/*
 * Walks a model file from its magic number to its last byte and refuses it at the first value out
 * of range. The parts are checked in the order they are stored: header, mel filters, vocabulary,
 * tensors. The header's numbers come first because the filters and the vocabulary are measured
 * against them. The reader tracks how many bytes are left, and a length found in the file is
 * compared with that before memory is sized or data skipped. Filter and tensor data is stepped
 * over, so its size is checked but not its values.
 */
#include "transcription/whisper_model_check.h"

#include <array>
#include <limits>
#include <set>
#include <string>

namespace vantorix::transcription {
namespace {

using common::AppError;
using common::Result;

// The value is stored little-endian, so the file itself begins with the bytes "lmgg".
constexpr std::uint32_t kMagic = 0x67676d6c;  // "ggml"
// The vocabulary sizes of the English-only, the multilingual and the third large models: the
// decoder indexes its special tokens by fixed offsets into a vocabulary of one of these sizes.
constexpr std::array<std::int32_t, 3> kVocabularySizes = {51864, 51865, 51866};
// Every published model has these contexts: the encoder adds its positional embedding to the
// convolution of a 30-second window, which only these sizes fit.
constexpr std::int32_t kAudioContext = 1500;
constexpr std::int32_t kTextContext = 448;
// The largest published model's width, heads and layers.
constexpr std::int32_t kMaxState = 1280;
constexpr std::int32_t kMaxHeads = 20;
constexpr std::int32_t kMaxLayers = 32;
constexpr std::int32_t kFftBins = 201;  // 1 + 400 / 2
constexpr std::int32_t kQuantisationVersionFactor = 1000;
// Weights in 16-bit floats, or one of the quantisations the model tools write. All-32-bit-float
// weights are refused: the library's convolution does not run on them.
constexpr std::array<std::int32_t, 11> kWeightKinds = {1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14};
// Upper limits for lengths the file states about itself, tested before the text is read.
constexpr std::uint32_t kMaxTokenBytes = 1024;
constexpr std::int32_t kMaxTensorDimensions = 4;
constexpr std::int32_t kMaxTensorNameBytes = 256;

// Each reason continues this sentence, so it starts in lower case and names the file as "it" or
// one of its parts.
AppError refused(const std::string& reason) { return AppError::message("The model file is damaged: " + reason); }

template <std::size_t N>
bool is_one_of(std::int32_t value, const std::array<std::int32_t, N>& values) {
  for (const std::int32_t known : values) {
    if (known == value) return true;
  }
  return false;
}

// Both ends are included.
bool within(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

// Little-endian fields of the stream, never past its end.
class Reader {
 public:
  // Measures from the stream's current position to its end and then goes back. If the position
  // cannot be told, tellg gives -1 and the count becomes 0, so the first read fails.
  explicit Reader(std::istream& file) : file_(file) {
    const auto start = file_.tellg();
    file_.seekg(0, std::ios::end);
    const auto end = file_.tellg();
    file_.seekg(start);
    remaining_ = start < 0 || end < start ? 0 : static_cast<std::uint64_t>(end - start);
  }

  std::uint64_t remaining() const { return remaining_; }

  // Put together byte by byte, so the result does not depend on the machine's byte order.
  bool read_u32(std::uint32_t& value) {
    std::array<unsigned char, 4> bytes{};
    if (!read(bytes.data(), bytes.size())) return false;
    value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
            static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return true;
  }

  bool read_i32(std::int32_t& value) {
    std::uint32_t bits = 0;
    if (!read_u32(bits)) return false;
    value = static_cast<std::int32_t>(bits);
    return true;
  }

  bool read_text(std::uint64_t size, std::string& text) {
    // Tested before the resize, so a false length cannot make the string larger than the rest of
    // the file.
    if (size > remaining_) return false;
    text.resize(size);
    return read(text.data(), size);
  }

  bool skip(std::uint64_t size) {
    // A file stream can seek beyond its end without failing, so this comparison is what detects
    // data that is cut short.
    if (size > remaining_) return false;
    file_.seekg(static_cast<std::streamoff>(size), std::ios::cur);
    remaining_ -= size;
    return static_cast<bool>(file_);
  }

 private:
  // The count drops even when the stream fails; callers give up at the first false, so it is not
  // used after that.
  bool read(void* into, std::uint64_t size) {
    if (size > remaining_) return false;
    file_.read(static_cast<char*>(into), static_cast<std::streamsize>(size));
    remaining_ -= size;
    return static_cast<bool>(file_);
  }

  std::istream& file_;
  // The bytes between the stream's position and its end. It stays right only while the stream is
  // moved through this class.
  std::uint64_t remaining_ = 0;
};

struct Hyperparameters {
  std::int32_t vocabulary = 0;
  std::int32_t audio_context = 0;
  std::int32_t audio_state = 0;
  std::int32_t audio_heads = 0;
  std::int32_t audio_layers = 0;
  std::int32_t text_context = 0;
  std::int32_t text_state = 0;
  std::int32_t text_heads = 0;
  std::int32_t text_layers = 0;
  std::int32_t mel_bands = 0;
  std::int32_t weight_kind = 0;
};

Result<Hyperparameters> read_hyperparameters(Reader& reader) {
  Hyperparameters h;
  // The order of this list is the order in the file: eleven 4-byte fields, 44 bytes in all.
  for (std::int32_t* field :
       {&h.vocabulary, &h.audio_context, &h.audio_state, &h.audio_heads, &h.audio_layers, &h.text_context,
        &h.text_state, &h.text_heads, &h.text_layers, &h.mel_bands, &h.weight_kind}) {
    if (!reader.read_i32(*field)) return refused("it ends inside its header");
  }
  if (!is_one_of(h.vocabulary, kVocabularySizes)) return refused("its vocabulary size is not a speech model's");
  if (h.audio_context != kAudioContext || h.text_context != kTextContext) {
    return refused("its context sizes are not a speech model's");
  }
  // The head counts are known to be at least 1 before the remainders are taken, so there is no
  // division by zero. The width must split evenly between the heads: 512 over 8 gives 64 each.
  if (h.audio_state != h.text_state || !within(h.audio_state, 1, kMaxState) || !within(h.audio_heads, 1, kMaxHeads) ||
      !within(h.text_heads, 1, kMaxHeads) || h.audio_state % h.audio_heads != 0 || h.text_state % h.text_heads != 0) {
    return refused("its layer widths or heads are out of range");
  }
  if (!within(h.audio_layers, 1, kMaxLayers) || !within(h.text_layers, 1, kMaxLayers)) {
    return refused("its layer counts are out of range");
  }
  if (h.mel_bands != 80 && h.mel_bands != 128) return refused("its mel band count is not a speech model's");
  // The thousands carry a quantisation version and the rest the kind: 2007 is version 2 of kind 7.
  if (h.weight_kind < 0 || !is_one_of(h.weight_kind % kQuantisationVersionFactor, kWeightKinds)) {
    return refused("its weights are of a kind this build cannot run");
  }
  return h;
}

Result<void> read_mel_filters(Reader& reader, const Hyperparameters& h) {
  std::int32_t bands = 0;
  std::int32_t bins = 0;
  if (!reader.read_i32(bands) || !reader.read_i32(bins)) return refused("it ends inside its mel filters");
  if (bands != h.mel_bands || bins != kFftBins) return refused("its mel filters do not match its header");
  // For 80 bands this steps over 80 * 201 * 4 = 64320 bytes.
  if (!reader.skip(static_cast<std::uint64_t>(bands) * static_cast<std::uint64_t>(bins) * sizeof(float))) {
    return refused("it ends inside its mel filters");
  }
  return {};
}

Result<void> read_vocabulary(Reader& reader, const Hyperparameters& h) {
  std::int32_t count = 0;
  if (!reader.read_i32(count)) return refused("it ends before its vocabulary");
  // The file may list fewer entries than the header declares, but not more.
  if (!within(count, 1, h.vocabulary)) return refused("its vocabulary size does not match its header");
  bool has_space = false;
  std::string token;
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint32_t size = 0;
    if (!reader.read_u32(size)) return refused("it ends inside its vocabulary");
    if (size > kMaxTokenBytes) return refused("a vocabulary entry is too long");
    // An entry of length 0 is accepted and gives an empty token.
    if (!reader.read_text(size, token)) return refused("it ends inside its vocabulary");
    has_space = has_space || token == " ";
  }
  // The decoder suppresses a blank first token by looking this entry up.
  if (!has_space) return refused("its vocabulary has no space token");
  return {};
}

// One tensor's header and data; the library itself matches its name and shape to the model.
Result<void> read_tensor(Reader& reader, std::set<std::string>& names, const TensorTypeSizes& type_sizes) {
  std::int32_t dimensions = 0;
  std::int32_t name_bytes = 0;
  std::int32_t type = 0;
  if (!reader.read_i32(dimensions) || !reader.read_i32(name_bytes) || !reader.read_i32(type)) {
    return refused("it ends inside a tensor's header");
  }
  if (!within(dimensions, 1, kMaxTensorDimensions)) return refused("a tensor has too many dimensions");
  if (!within(name_bytes, 1, kMaxTensorNameBytes)) return refused("a tensor's name is out of range");
  const auto size = type_sizes(type);
  // A block size of at least 1 also keeps the division further down from dividing by zero.
  if (!size || size->block_elements <= 0 || size->block_bytes <= 0) return refused("a tensor is of an unknown type");
  std::int64_t elements = 1;
  for (std::int32_t i = 0; i < dimensions; ++i) {
    // Both factors fit in 31 bits, so the 64-bit product cannot overflow before it is compared.
    // 65536 by 32768 is 2147483648, one above the limit, and is refused.
    std::int32_t extent = 0;
    if (!reader.read_i32(extent)) return refused("it ends inside a tensor's header");
    // The library counts a tensor's elements in 32 bits.
    if (extent < 1 || elements * extent > std::numeric_limits<std::int32_t>::max()) {
      return refused("a tensor's shape is out of range");
    }
    elements *= extent;
  }
  std::string name;
  if (!reader.read_text(static_cast<std::uint64_t>(name_bytes), name)) return refused("it ends inside a tensor's name");
  // The set lives across all tensors of the file, and insert reports false for a name it already
  // holds.
  if (!names.insert(name).second) return refused("a tensor appears twice");
  // Data is stored in whole blocks. With 32 elements in 18 bytes, 1280 by 1280 elements make 51200
  // blocks, or 921600 bytes.
  if (elements % size->block_elements != 0) return refused("a tensor's shape does not fit its type");
  const auto data_bytes =
      static_cast<std::uint64_t>(elements / size->block_elements) * static_cast<std::uint64_t>(size->block_bytes);
  if (!reader.skip(data_bytes)) return refused("it ends inside a tensor's data");
  return {};
}

}  // namespace

Result<void> check_whisper_model_file(std::istream& file, const TensorTypeSizes& type_sizes) {
  // Checking starts wherever the stream stands, so the caller passes it at the beginning of the
  // file. On success it is left at the end and has to be rewound before it is read again.
  Reader reader(file);
  std::uint32_t magic = 0;
  if (!reader.read_u32(magic) || magic != kMagic) return refused("it is no speech model");
  auto hyperparameters = read_hyperparameters(reader);
  if (!hyperparameters) return hyperparameters.error();
  if (auto filters = read_mel_filters(reader, *hyperparameters); !filters) return filters;
  if (auto vocabulary = read_vocabulary(reader, *hyperparameters); !vocabulary) return vocabulary;
  std::set<std::string> names;
  // The file has no tensor count, so tensors are read until exactly nothing is left. Stray bytes
  // after the last one are taken for another header and refused if they do not form a full tensor.
  while (reader.remaining() > 0) {
    if (auto tensor = read_tensor(reader, names, type_sizes); !tensor) return tensor;
  }
  return {};
}

}  // namespace vantorix::transcription
