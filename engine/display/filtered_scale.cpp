#include "engine/display/filtered_scale.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/display/internal/row_bands.hpp"

namespace engine {
namespace {

constexpr int kWeightBits = 14;
constexpr std::int32_t kOne = 1 << kWeightBits;
constexpr std::uint32_t kHalf = kOne / 2;

// What each output pixel of one axis takes: a run of neighbouring source pixels from `first`, with whole weights
// that sum to kOne.
struct Taps {
  struct Output {
    int first, count, weightsAt;
  };
  std::vector<Output> outputs;
  std::vector<std::uint16_t> weights;
};

Taps tapsFor(int from, int to) {
  Taps t;
  t.outputs.reserve(static_cast<std::size_t>(to));
  const double scale = static_cast<double>(from) / to;
  std::vector<double> w;
  for (int i = 0; i < to; ++i) {
    w.clear();
    int first = i;
    if (to == from) {
      w.push_back(1);
    } else if (to > from) {  // enlarged: between the two source pixels whose centres are nearest
      const double s = (i + 0.5) * scale - 0.5;
      first = static_cast<int>(std::floor(s));
      const double f = s - first;
      if (first < 0)
        first = 0, w.push_back(1);
      else if (first >= from - 1)
        first = from - 1, w.push_back(1);
      else
        w.insert(w.end(), {1 - f, f});
    } else {  // shrunk: every source pixel the output pixel covers, by how much of it it covers
      const double lo = i * scale, hi = (i + 1) * scale;
      first = static_cast<int>(std::floor(lo));
      const int last = std::min(from - 1, static_cast<int>(std::ceil(hi)) - 1);
      for (int k = first; k <= last; ++k) w.push_back((std::min(hi, k + 1.0) - std::max(lo, static_cast<double>(k))) / scale);
    }
    const Taps::Output out{first, static_cast<int>(w.size()), static_cast<int>(t.weights.size())};
    std::int32_t sum = 0;
    std::size_t largest = 0;
    std::vector<std::int32_t> whole;
    for (std::size_t k = 0; k < w.size(); ++k) {
      whole.push_back(static_cast<std::int32_t>(std::lround(w[k] * kOne)));
      sum += whole.back();
      if (w[k] > w[largest]) largest = k;
    }
    whole[largest] += kOne - sum;
    for (std::int32_t v : whole) t.weights.push_back(static_cast<std::uint16_t>(v));
    t.outputs.push_back(out);
  }
  return t;
}

// A 32-bit format's channels, 8 bits each.
struct Layout {
  int rShift, gShift, bShift, aShift;
  bool alpha;
  explicit Layout(const SDL_PixelFormat* f)
      : rShift(f->Rshift), gShift(f->Gshift), bShift(f->Bshift), aShift(f->Ashift), alpha(f->Amask != 0) {}
};

bool eightBitChannels(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 && (f->Amask == 0 || f->Aloss == 0);
}

// One row of the rectangle with its colours weighted by alpha: r·a, g·a, b·a and a·255 per pixel, so that all four
// run 0..65025.
void weighRow(const Uint32* in, int n, const Layout& l, std::uint16_t* out) {
  for (int x = 0; x < n; ++x, out += 4) {
    const Uint32 p = in[x];
    const Uint32 a = l.alpha ? (p >> l.aShift) & 0xFF : 255;
    out[0] = static_cast<std::uint16_t>(((p >> l.rShift) & 0xFF) * a);
    out[1] = static_cast<std::uint16_t>(((p >> l.gShift) & 0xFF) * a);
    out[2] = static_cast<std::uint16_t>(((p >> l.bShift) & 0xFF) * a);
    out[3] = static_cast<std::uint16_t>(a * 255);
  }
}

// acc[i] += weight · v[i], or acc[i] = kHalf + weight · v[i] for the first; eight at a time where the processor has
// SSE2.
void accumulate(const std::uint16_t* v, std::uint16_t weight, std::uint32_t* acc, std::size_t n, bool first) {
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i k = _mm_set1_epi16(static_cast<short>(weight)), half = _mm_set1_epi32(static_cast<int>(kHalf));
  for (; i + 8 <= n; i += 8) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
    const __m128i lo = _mm_mullo_epi16(x, k), hi = _mm_mulhi_epu16(x, k);
    __m128i* a = reinterpret_cast<__m128i*>(acc + i);
    const __m128i base0 = first ? half : _mm_loadu_si128(a), base1 = first ? half : _mm_loadu_si128(a + 1);
    _mm_storeu_si128(a, _mm_add_epi32(base0, _mm_unpacklo_epi16(lo, hi)));
    _mm_storeu_si128(a + 1, _mm_add_epi32(base1, _mm_unpackhi_epi16(lo, hi)));
  }
#endif
  for (; i < n; ++i) acc[i] = (first ? kHalf : acc[i]) + std::uint32_t{weight} * v[i];
}

// One output pixel's four channels across a row: the weighted sum of `count` neighbouring pixels from `p`.
void pixelAcross(const std::uint16_t* p, const std::uint16_t* weights, int count, std::uint16_t* out) {
#ifdef __SSE2__
  __m128i sum = _mm_set1_epi32(static_cast<int>(kHalf));
  for (int t = 0; t < count; ++t, p += 4) {
    const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    const __m128i k = _mm_set1_epi16(static_cast<short>(weights[t]));
    sum = _mm_add_epi32(sum, _mm_unpacklo_epi16(_mm_mullo_epi16(x, k), _mm_mulhi_epu16(x, k)));
  }
  // The low halves of the four sums, shifted down, side by side.
  __m128i v = _mm_srli_epi32(sum, kWeightBits);
  v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 2, 0)), _MM_SHUFFLE(3, 3, 2, 0));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 2, 0)));
#else
  std::uint32_t c0 = kHalf, c1 = kHalf, c2 = kHalf, c3 = kHalf;
  for (int t = 0; t < count; ++t, p += 4) {
    const std::uint32_t k = weights[t];
    c0 += k * p[0], c1 += k * p[1], c2 += k * p[2], c3 += k * p[3];
  }
  out[0] = static_cast<std::uint16_t>(c0 >> kWeightBits), out[1] = static_cast<std::uint16_t>(c1 >> kWeightBits);
  out[2] = static_cast<std::uint16_t>(c2 >> kWeightBits), out[3] = static_cast<std::uint16_t>(c3 >> kWeightBits);
#endif
}

// A weighted pixel, its weights' sum taken out, back in the format.
Uint32 unweighed(const std::uint32_t* sum, const Layout& l) {
  const std::uint32_t a = sum[3] >> kWeightBits;
  if (a < 128) return 0;  // rounds to fully transparent
  const std::uint32_t v0 = sum[0] >> kWeightBits, v1 = sum[1] >> kWeightBits, v2 = sum[2] >> kWeightBits;
  Uint32 r, g, b;
  if (a == 65025) {
    r = (v0 + 127) / 255, g = (v1 + 127) / 255, b = (v2 + 127) / 255;
  } else {
    const float k = 255.0f / static_cast<float>(a);
    r = std::min(255u, static_cast<Uint32>(static_cast<float>(v0) * k + 0.5f));
    g = std::min(255u, static_cast<Uint32>(static_cast<float>(v1) * k + 0.5f));
    b = std::min(255u, static_cast<Uint32>(static_cast<float>(v2) * k + 0.5f));
  }
  const Uint32 alpha = l.alpha ? ((a + 127) / 255) << l.aShift : 0;
  return (r << l.rShift) | (g << l.gShift) | (b << l.bShift) | alpha;
}

// The outputs of one axis whose taps reach the source pixels [lo, hi): [first, last) of them, or [0, 1) if none.
std::pair<int, int> reaching(const Taps& t, int lo, int hi) {
  const int n = static_cast<int>(t.outputs.size());
  int first = 0, last = n;
  while (first < n && t.outputs[static_cast<std::size_t>(first)].first + t.outputs[static_cast<std::size_t>(first)].count <= lo) ++first;
  while (last > first && t.outputs[static_cast<std::size_t>(last - 1)].first >= hi) --last;
  return first < last ? std::pair{first, last} : std::pair{0, 1};
}

// Rows [rowFrom, rowTo) of the copy's `part`, which `out` holds.
void filterRows(SDL_Surface* src, const SDL_Rect& rect, const PixelBox& part, SDL_Surface* out, const Taps& across,
                const Taps& down, int rowFrom, int rowTo) {
  const Layout layout(src->format);
  const std::size_t n = static_cast<std::size_t>(part.w) * 4;
  // The source columns the part's outputs take, from c0.
  const int c0 = across.outputs[static_cast<std::size_t>(part.x)].first;
  const Taps::Output& lastOut = across.outputs[static_cast<std::size_t>(part.x + part.w - 1)];
  const int columns = lastOut.first + lastOut.count - c0;
  // Each source row filtered across once it is first needed, and let go once the output rows have passed it.
  std::vector<std::vector<std::uint16_t>> rows(static_cast<std::size_t>(rect.h));
  std::vector<std::uint16_t> weighed(static_cast<std::size_t>(columns) * 4);
  std::vector<std::uint32_t> sum(n);
  int released = 0;
  auto rowAcross = [&](int k) -> const std::uint16_t* {
    std::vector<std::uint16_t>& row = rows[static_cast<std::size_t>(k)];
    if (!row.empty()) return row.data();
    const auto* in =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + (rect.y + k) * src->pitch) + rect.x + c0;
    weighRow(in, columns, layout, weighed.data());
    row.resize(n);
    for (int i = 0; i < part.w; ++i) {
      const Taps::Output& o = across.outputs[static_cast<std::size_t>(part.x + i)];
      pixelAcross(&weighed[static_cast<std::size_t>(o.first - c0) * 4], &across.weights[static_cast<std::size_t>(o.weightsAt)],
                  o.count, &row[static_cast<std::size_t>(i) * 4]);
    }
    return row.data();
  };
  for (int j = rowFrom; j < rowTo; ++j) {
    const Taps::Output& o = down.outputs[static_cast<std::size_t>(j)];
    for (; released < o.first; ++released) std::vector<std::uint16_t>().swap(rows[static_cast<std::size_t>(released)]);
    for (int t = 0; t < o.count; ++t)
      accumulate(rowAcross(o.first + t), down.weights[static_cast<std::size_t>(o.weightsAt + t)], sum.data(), n, t == 0);
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + (j - part.y) * out->pitch);
    for (int i = 0; i < part.w; ++i) dst[i] = unweighed(&sum[static_cast<std::size_t>(i) * 4], layout);
  }
}

}  // namespace

struct BandedFilter::Plan {
  SDL_Surface* own = nullptr;  // the source in 8-bit channels, when it is not
  SDL_Surface* src = nullptr;
  SDL_Rect rect{};
  Taps across, down;
  PixelBox part;
  // Made by the first band, on its thread: a new surface's pixels are cleared, a cost of its own.
  std::once_flag making;
  SDL_Surface* out = nullptr;
  ~Plan() {
    if (own) SDL_FreeSurface(own);
    if (out) SDL_FreeSurface(out);
  }
};

BandedFilter::BandedFilter(SDL_Surface* source, const SDL_Rect& rect, int w, int h, const PixelBox& content)
    : plan_(std::make_unique<Plan>()) {
  if (!source || w <= 0 || h <= 0 || rect.w <= 0 || rect.h <= 0 || rect.x < 0 || rect.y < 0 ||
      rect.x + rect.w > source->w || rect.y + rect.h > source->h)
    return;
  Plan& p = *plan_;
  p.src = source;
  if (!eightBitChannels(source->format)) {
    p.own = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!p.own) return;
    p.src = p.own;
  }
  p.rect = rect;
  p.across = tapsFor(rect.w, w);
  p.down = tapsFor(rect.h, h);
  const auto [x0, x1] = reaching(p.across, content.x - rect.x, content.x + content.w - rect.x);
  const auto [y0, y1] = reaching(p.down, content.y - rect.y, content.y + content.h - rect.y);
  p.part = {x0, y0, x1 - x0, y1 - y0};
}

BandedFilter::~BandedFilter() = default;

int BandedFilter::rows() const { return plan_->src ? plan_->part.h : 0; }

std::size_t BandedFilter::rowPixels() const { return static_cast<std::size_t>(plan_->part.w); }

void BandedFilter::filter(int from, int to) const {
  Plan& p = *plan_;
  std::call_once(p.making, [&p] { p.out = SDL_CreateRGBSurfaceWithFormat(0, p.part.w, p.part.h, 32, p.src->format->format); });
  if (p.out) filterRows(p.src, p.rect, p.part, p.out, p.across, p.down, p.part.y + from, p.part.y + to);
}

FilteredPart BandedFilter::take() {
  FilteredPart made{plan_->out, plan_->part.x, plan_->part.y};
  plan_->out = nullptr;
  return made;
}

FilteredPart filteredPart(SDL_Surface* source, const SDL_Rect& rect, int w, int h, const PixelBox& content, bool oneThread) {
  BandedFilter filter(source, rect, w, h, content);
  if (oneThread)
    filter.filter(0, filter.rows());
  else
    inRowBands(filter.rows(), filter.rowPixels(), [&](int from, int to) { filter.filter(from, to); });
  return filter.take();
}

SDL_Surface* filteredCopy(SDL_Surface* source, const SDL_Rect& rect, int w, int h, bool oneThread) {
  return filteredPart(source, rect, w, h, PixelBox{rect.x, rect.y, rect.w, rect.h}, oneThread).surface;
}

}  // namespace engine
