#include "engine/display/filtered_scale.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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
  std::vector<std::int32_t> weights;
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
    for (std::size_t k = 0; k < w.size(); ++k) {
      const auto whole = static_cast<std::int32_t>(std::lround(w[k] * kOne));
      t.weights.push_back(whole);
      sum += whole;
      if (w[k] > w[largest]) largest = k;
    }
    t.weights[static_cast<std::size_t>(out.weightsAt) + largest] += kOne - sum;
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

// A weighted pixel back in the format.
Uint32 unweighed(const std::uint32_t* v, const Layout& l) {
  const std::uint32_t a = v[3];
  if (a < 128) return 0;  // rounds to fully transparent
  Uint32 r, g, b;
  if (a == 65025) {
    r = (v[0] + 127) / 255, g = (v[1] + 127) / 255, b = (v[2] + 127) / 255;
  } else {
    r = std::min<std::uint32_t>(255, (v[0] * 255 + a / 2) / a);
    g = std::min<std::uint32_t>(255, (v[1] * 255 + a / 2) / a);
    b = std::min<std::uint32_t>(255, (v[2] * 255 + a / 2) / a);
  }
  const Uint32 alpha = l.alpha ? ((a + 127) / 255) << l.aShift : 0;
  return (r << l.rShift) | (g << l.gShift) | (b << l.bShift) | alpha;
}

}  // namespace

SDL_Surface* filteredCopy(SDL_Surface* source, const SDL_Rect& rect, int w, int h) {
  if (!source || w <= 0 || h <= 0 || rect.w <= 0 || rect.h <= 0 || rect.x < 0 || rect.y < 0 ||
      rect.x + rect.w > source->w || rect.y + rect.h > source->h)
    return nullptr;
  SDL_Surface* own = nullptr;
  SDL_Surface* src = source;
  if (!eightBitChannels(source->format)) {
    own = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!own) return nullptr;
    src = own;
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, src->format->format);
  if (!out) {
    if (own) SDL_FreeSurface(own);
    return nullptr;
  }
  const Layout layout(src->format);
  const Taps across = tapsFor(rect.w, w), down = tapsFor(rect.h, h);
  // Each source row filtered across once it is first needed, and let go once every output row below has passed it.
  std::vector<std::vector<std::uint16_t>> rows(static_cast<std::size_t>(rect.h));
  std::vector<std::uint16_t> weighed(static_cast<std::size_t>(rect.w) * 4);
  std::vector<std::uint32_t> sum(static_cast<std::size_t>(w) * 4);
  int released = 0;
  auto rowAcross = [&](int k) -> const std::vector<std::uint16_t>& {
    std::vector<std::uint16_t>& row = rows[static_cast<std::size_t>(k)];
    if (!row.empty()) return row;
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + (rect.y + k) * src->pitch) + rect.x;
    weighRow(in, rect.w, layout, weighed.data());
    row.resize(static_cast<std::size_t>(w) * 4);
    for (int i = 0; i < w; ++i) {
      const Taps::Output& o = across.outputs[static_cast<std::size_t>(i)];
      const std::int32_t* wt = &across.weights[static_cast<std::size_t>(o.weightsAt)];
      const std::uint16_t* p = &weighed[static_cast<std::size_t>(o.first) * 4];
      std::uint32_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
      for (int t = 0; t < o.count; ++t, p += 4) {
        const auto k2 = static_cast<std::uint32_t>(wt[t]);
        c0 += k2 * p[0], c1 += k2 * p[1], c2 += k2 * p[2], c3 += k2 * p[3];
      }
      std::uint16_t* q = &row[static_cast<std::size_t>(i) * 4];
      q[0] = static_cast<std::uint16_t>((c0 + kHalf) >> kWeightBits);
      q[1] = static_cast<std::uint16_t>((c1 + kHalf) >> kWeightBits);
      q[2] = static_cast<std::uint16_t>((c2 + kHalf) >> kWeightBits);
      q[3] = static_cast<std::uint16_t>((c3 + kHalf) >> kWeightBits);
    }
    return row;
  };
  for (int j = 0; j < h; ++j) {
    const Taps::Output& o = down.outputs[static_cast<std::size_t>(j)];
    for (; released < o.first; ++released) std::vector<std::uint16_t>().swap(rows[static_cast<std::size_t>(released)]);
    std::fill(sum.begin(), sum.end(), 0u);
    for (int t = 0; t < o.count; ++t) {
      const auto k2 = static_cast<std::uint32_t>(down.weights[static_cast<std::size_t>(o.weightsAt + t)]);
      const std::vector<std::uint16_t>& row = rowAcross(o.first + t);
      for (std::size_t c = 0; c < sum.size(); ++c) sum[c] += k2 * row[c];
    }
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + j * out->pitch);
    for (int i = 0; i < w; ++i) {
      std::uint32_t* v = &sum[static_cast<std::size_t>(i) * 4];
      for (int c = 0; c < 4; ++c) v[c] = (v[c] + kHalf) >> kWeightBits;
      dst[i] = unweighed(v, layout);
    }
  }
  if (own) SDL_FreeSurface(own);
  return out;
}

}  // namespace engine
