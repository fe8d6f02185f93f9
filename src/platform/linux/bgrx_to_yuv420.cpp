#include "platform/linux/bgrx_to_yuv420.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>

namespace vantorix::platform::linux {

namespace {

// BT.709 from full-range RGB to limited-range YUV, in units of 2^-15. Each chroma row sums to
// zero, so greys keep chroma 128 exactly.
constexpr int kShift = 15;
constexpr int kLumaRed = 5983;
constexpr int kLumaGreen = 20127;
constexpr int kLumaBlue = 2032;
constexpr int kBlueDifferenceRed = -3298;
constexpr int kBlueDifferenceGreen = -11094;
constexpr int kBlueDifferenceBlue = 14392;
constexpr int kRedDifferenceRed = 14392;
constexpr int kRedDifferenceGreen = -13072;
constexpr int kRedDifferenceBlue = -1320;
constexpr int kLumaBias = (16 << kShift) + (1 << (kShift - 1));
// Chroma comes from the sum of four pixels: two more bits to shift away.
constexpr int kChromaShift = kShift + 2;
constexpr int kChromaBias = (128 << kChromaShift) + (1 << (kChromaShift - 1));

// Two source rows and the rows they become. `bottom` is `top` again for an odd last row, whose
// luma then has no second row to go to.
struct RowPair {
  const std::uint8_t* top;
  const std::uint8_t* bottom;
  std::uint8_t* luma_top;
  std::uint8_t* luma_bottom;  // null for an odd last row
  std::uint8_t* blue_difference;
  std::uint8_t* red_difference;
};

std::uint8_t luma_of(const std::uint8_t* pixel) {
  return static_cast<std::uint8_t>((kLumaBlue * pixel[0] + kLumaGreen * pixel[1] + kLumaRed * pixel[2] + kLumaBias) >>
                                   kShift);
}

// Columns [first, width) of a row pair, one pixel at a time.
void convert_portable(const RowPair& rows, std::uint32_t first, std::uint32_t width) {
  for (std::uint32_t x = first; x < width; x += 2) {
    const std::uint32_t right = std::min(x + 1, width - 1);
    const std::uint8_t* quad[4] = {rows.top + 4 * x, rows.top + 4 * right, rows.bottom + 4 * x,
                                   rows.bottom + 4 * right};
    rows.luma_top[x] = luma_of(quad[0]);
    rows.luma_top[right] = luma_of(quad[1]);
    if (rows.luma_bottom != nullptr) {
      rows.luma_bottom[x] = luma_of(quad[2]);
      rows.luma_bottom[right] = luma_of(quad[3]);
    }
    int sum[3] = {0, 0, 0};
    for (const std::uint8_t* pixel : quad) {
      for (int channel = 0; channel < 3; ++channel) sum[channel] += pixel[channel];
    }
    rows.blue_difference[x / 2] = static_cast<std::uint8_t>(
        (kBlueDifferenceBlue * sum[0] + kBlueDifferenceGreen * sum[1] + kBlueDifferenceRed * sum[2] + kChromaBias) >>
        kChromaShift);
    rows.red_difference[x / 2] = static_cast<std::uint8_t>(
        (kRedDifferenceBlue * sum[0] + kRedDifferenceGreen * sum[1] + kRedDifferenceRed * sum[2] + kChromaBias) >>
        kChromaShift);
  }
}

#if defined(__x86_64__)

// Everything down to the matching pop may use AVX2; it runs only where the processor has it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

// Unpacking bytes to words works within 128-bit lanes: `low` holds pixels 0, 1 | 4, 5 of a
// register of eight, `high` pixels 2, 3 | 6, 7, as 16-bit B, G, R, X.
struct Widened {
  __m256i low, high;
};

Widened widen(const std::uint8_t* pixels) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
  return Widened{_mm256_unpacklo_epi8(bytes, _mm256_setzero_si256()),
                 _mm256_unpackhi_epi8(bytes, _mm256_setzero_si256())};
}

// Multipliers for one pixel's B, G, R, X, repeated for every pixel of a register.
__m256i weights(int blue, int green, int red) {
  return _mm256_set1_epi64x(static_cast<long long>((std::uint64_t{static_cast<std::uint16_t>(red)} << 32) |
                                                   (std::uint64_t{static_cast<std::uint16_t>(green)} << 16) |
                                                   std::uint64_t{static_cast<std::uint16_t>(blue)}));
}

// Eight luma values as 32-bit integers, pixels in order.
__m256i luma_of_eight(const Widened& pixels, __m256i luma_weights) {
  const __m256i sums =
      _mm256_hadd_epi32(_mm256_madd_epi16(pixels.low, luma_weights), _mm256_madd_epi16(pixels.high, luma_weights));
  return _mm256_srai_epi32(_mm256_add_epi32(sums, _mm256_set1_epi32(kLumaBias)), kShift);
}

void store_luma(const Widened& first, const Widened& second, __m256i luma_weights, std::uint8_t* out) {
  // Packing works per lane too (pixels 0-3, 8-11 | 4-7, 12-15); the permutation restores the order.
  const __m256i words = _mm256_permute4x64_epi64(
      _mm256_packs_epi32(luma_of_eight(first, luma_weights), luma_of_eight(second, luma_weights)),
      _MM_SHUFFLE(3, 1, 2, 0));
  const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
}

// B, G, R, X summed over the two rows and two columns of each chroma sample of eight pixels:
// samples 0, 1 | 2, 3.
__m256i quad_sums(const Widened& top, const Widened& bottom) {
  const __m256i low = _mm256_add_epi16(top.low, bottom.low);
  const __m256i high = _mm256_add_epi16(top.high, bottom.high);
  return _mm256_add_epi16(_mm256_unpacklo_epi64(low, high), _mm256_unpackhi_epi64(low, high));
}

// Eight chroma values as 32-bit integers, in the order 0, 1, 4, 5 | 2, 3, 6, 7.
__m256i chroma_of_eight(__m256i first, __m256i second, __m256i chroma_weights) {
  const __m256i sums =
      _mm256_hadd_epi32(_mm256_madd_epi16(first, chroma_weights), _mm256_madd_epi16(second, chroma_weights));
  return _mm256_srai_epi32(_mm256_add_epi32(sums, _mm256_set1_epi32(kChromaBias)), kChromaShift);
}

// The same integer arithmetic as convert_portable, sixteen columns at a time. Returns how many
// columns it did (a multiple of 16); the rest is left to convert_portable.
std::uint32_t convert_avx2(const RowPair& rows, std::uint32_t width) {
  const __m256i luma_weights = weights(kLumaBlue, kLumaGreen, kLumaRed);
  const __m256i blue_weights = weights(kBlueDifferenceBlue, kBlueDifferenceGreen, kBlueDifferenceRed);
  const __m256i red_weights = weights(kRedDifferenceBlue, kRedDifferenceGreen, kRedDifferenceRed);
  // After packing, the chroma bytes come as U0 U1 U4 U5 V0 V1 V4 V5 U2 U3 U6 U7 V2 V3 V6 V7.
  const __m128i chroma_order = _mm_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
  std::uint32_t x = 0;
  for (; x + 16 <= width; x += 16) {
    const Widened top_first = widen(rows.top + 4 * x);
    const Widened top_second = widen(rows.top + 4 * x + 32);
    const Widened bottom_first = widen(rows.bottom + 4 * x);
    const Widened bottom_second = widen(rows.bottom + 4 * x + 32);
    store_luma(top_first, top_second, luma_weights, rows.luma_top + x);
    if (rows.luma_bottom != nullptr) store_luma(bottom_first, bottom_second, luma_weights, rows.luma_bottom + x);

    const __m256i first = quad_sums(top_first, bottom_first);
    const __m256i second = quad_sums(top_second, bottom_second);
    const __m256i words =
        _mm256_packs_epi32(chroma_of_eight(first, second, blue_weights), chroma_of_eight(first, second, red_weights));
    const __m128i bytes = _mm_shuffle_epi8(
        _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1)), chroma_order);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(rows.blue_difference + x / 2), bytes);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(rows.red_difference + x / 2), _mm_srli_si128(bytes, 8));
  }
  return x;
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool has_avx2() { return __builtin_cpu_supports("avx2"); }

#else

std::uint32_t convert_avx2(const RowPair&, std::uint32_t) { return 0; }
bool has_avx2() { return false; }

#endif

}  // namespace

void convert_bgrx_to_yuv420(const BgraFrame& source, const Yuv420Planes& target) {
  const bool is_vectorised = has_avx2();
  for (std::uint32_t row = 0; row < source.height; row += 2) {
    const bool has_bottom = row + 1 < source.height;
    const std::uint8_t* top = source.pixels + row * source.stride;
    std::uint8_t* luma_top = target.luma + row * target.luma_stride;
    const RowPair rows{.top = top,
                       .bottom = has_bottom ? top + source.stride : top,
                       .luma_top = luma_top,
                       .luma_bottom = has_bottom ? luma_top + target.luma_stride : nullptr,
                       .blue_difference = target.blue_difference + row / 2 * target.chroma_stride,
                       .red_difference = target.red_difference + row / 2 * target.chroma_stride};
    const std::uint32_t done = is_vectorised ? convert_avx2(rows, source.width) : 0;
    convert_portable(rows, done, source.width);
  }
}

}  // namespace vantorix::platform::linux
