#include "engine/display/resources.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::string withSuffix(const std::string& file, const std::string& suffix) {
  const auto dot = file.rfind('.');
  if (dot == std::string::npos) return file + suffix;
  return file.substr(0, dot) + suffix + file.substr(dot);
}

TexturePtr placeholder(const std::string& file) {
  auto t = std::make_shared<Texture>();
  t->placeholder = true;
  t->file = file;
  // A nominal size in content units, so that layout has something to work with.
  t->width = t->height = 32;
  return t;
}

// The size of the image as drawn: a turned one is as wide as its file is tall.
void setSize(Texture& t, int pixelWidth, int pixelHeight, double density, bool turned) {
  // The swap comes first so that both sizes agree: a turned 200 × 100 file at density 2 is 100 ×
  // 200 pixels and 50 × 100 units.
  if (turned) std::swap(pixelWidth, pixelHeight);
  t.pixelWidth = pixelWidth;
  t.pixelHeight = pixelHeight;
  t.width = pixelWidth / density;
  t.height = pixelHeight / density;
}

// A PNG's size from its header (the IHDR chunk comes first), without decoding it; none for anything else.
std::optional<std::pair<int, int>> pngSize(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(std::begin(kSignature), std::end(kSignature), head) || std::memcmp(head + 12, "IHDR", 4) != 0)
    return std::nullopt;
  auto word = [&](int at) {
    // Big-endian bytes, widened to unsigned before the shift so that a high first byte does not
    // overflow an int. A value too large for an int turns negative and is refused below.
    return static_cast<int>((std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
                            (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]});
  };
  const int w = word(16), h = word(20);
  if (w <= 0 || h <= 0) return std::nullopt;
  return std::pair{w, h};
}

// Software drawing copies from pixels in memory; a GPU renderer holds its own.
bool drawsInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // No renderer counts as software, a failed query as not.
  return !renderer || (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE));
}

}  // namespace

// The decoder is built from keepPixels_, so that member has to stay declared before decoder_ in
// the class.
Resources::Resources(SDL_Renderer* renderer, std::string assetDir, double pixelsPerUnit, Decoding decoding)
    : renderer_(renderer),
      assetDir_(std::move(assetDir)),
      pixelsPerUnit_(pixelsPerUnit),
      keepPixels_(drawsInSoftware(renderer)),
      decoding_(decoding),
      decoder_(decoding == Decoding::InBackground ? std::make_unique<ImageDecoder>(keepPixels_) : nullptr) {
  if (!TTF_WasInit()) TTF_Init();
  // Fonts shipped beside the art (the game's own font) are found by family name like installed ones.
  const std::string fonts = path("fonts");
  if (std::filesystem::is_directory(fonts) && FcInit())
    FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(fonts.c_str()));
}

Resources::~Resources() {
  // The workers are stopped first. Tasks still queued are dropped, and a texture that outlives
  // this object then finds a broken future, which its deferred call turns into empty pixels.
  decoder_.reset();
  texts_.clear();
  images_.clear();
  // A null entry is a font that failed to open.
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

std::string Resources::path(const std::string& file) const { return (std::filesystem::path(assetDir_) / file).string(); }

TexturePtr Resources::image(const std::string& file) { return load(file, false); }

TexturePtr Resources::turnedImage(const std::string& file) { return load(file, true); }

TexturePtr Resources::load(const std::string& file, bool turned) {
  const auto key = std::make_pair(file, turned);
  if (auto it = images_.find(key); it != images_.end()) return it->second;
  const std::string twin = path(withSuffix(file, "@2x"));
  const bool hasTwin = std::filesystem::exists(twin);
  TexturePtr t = usesDoubleResolution() && hasTwin ? decoded(twin, file, 2, turned) : nullptr;
  if (!t) t = decoded(path(file), file, 1, turned);
  if (!t) t = placeholder(file);
  else if (hasTwin && !usesDoubleResolution())
    t->setTwin([this, twin, file, turned] {
      const auto twinKey = std::make_pair(withSuffix(file, "@2x"), turned);
      if (auto it = images_.find(twinKey); it != images_.end()) return it->second;
      TexturePtr d = decoded(twin, file, 2, turned);
      return images_[twinKey] = d ? d : placeholder(file);
    });
  return images_[key] = t;
}

TexturePtr Resources::decoded(const std::string& source, const std::string& file, double density, bool turned) {
  auto t = std::make_shared<Texture>();
  t->file = file;
  t->path = source;
  t->turned = turned;
  if (decoding_ != Decoding::AtLoad) {
    if (const auto size = pngSize(source)) {
      setSize(*t, size->first, size->second, density, turned);
      if (decoder_) {
        auto decoding = decoder_->decode(source, turned);
        t->deferDecoding(
            [decoding]() -> ReadyPixels {
              try {
                const ImageDecoder::Decoded& d = decoding.get();  // waits if the workers are not done with it
                if (!d.error.empty()) logError(d.error);
                return d.pixels ? d.pixels->take() : ReadyPixels{};
              } catch (const std::future_error&) {  // dropped when the resources went
                return {};
              }
            },
            [decoding] { return decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, renderer_,
            keepPixels_);
      } else {
        t->deferDecoding(
            [source, turned, software = keepPixels_] {
              SDL_Surface* surface = IMG_Load(source.c_str());
              if (!surface) logError("image \"" + source + "\" could not be decoded: " + IMG_GetError());
              return readyPixels(surface, software, turned);
            },
            nullptr, renderer_, keepPixels_);
      }
      return t;
    }
  }
  SDL_Surface* surface = IMG_Load(source.c_str());
  if (!surface) {
    logError("image \"" + source + "\" could not be loaded: " + IMG_GetError());
    return nullptr;
  }
  setSize(*t, surface->w, surface->h, density, turned);
  t->adopt(readyPixels(surface, keepPixels_, turned), renderer_, keepPixels_);
  return t;
}

// The cache is shared by every Resources object and has no lock, so calls must not overlap between
// threads. A family without a file is kept as an empty string.
std::string Resources::resolveFontFile(const std::string& family) {
  static std::map<std::string, std::string> cache;
  if (auto it = cache.find(family); it != cache.end()) return it->second;
  std::string file;
  if (FcInit()) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
      FcChar8* f = nullptr;
      // The string belongs to `match`, so it is copied before the pattern is destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch) file = reinterpret_cast<const char*>(f);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  if (file.empty()) logError("no font file found for \"" + family + "\"");
  return cache[family] = file;
}

TTF_Font* Resources::font(const std::string& family, int pixelSize) {
  const auto key = std::make_pair(family, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string file = resolveFontFile(family);
  TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
  if (!file.empty() && !f) logError("font \"" + file + "\" could not be opened: " + TTF_GetError());
  // A null font is stored as well; callers have to check for it.
  return fonts_[key] = f;
}

TexturePtr Resources::text(const std::string& family, double size, const std::string& content) {
  // At least one pixel; size 12 at 1.5 pixels per unit gives 18. measure() rounds the same way, so
  // both use the same font.
  const int px = std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit_)));
  const auto key = std::make_tuple(family, px, content);
  if (auto it = texts_.find(key); it != texts_.end()) return it->second;
  auto t = std::make_shared<Texture>();
  t->file = content;
  const auto [w, h] = measure(family, size, content);
  t->width = w;
  t->height = h;
  TTF_Font* f = font(family, px);
  // An empty text, or one without a font, keeps its measured size but gets no pixels.
  if (f && !content.empty()) {
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, content.c_str(), SDL_Color{255, 255, 255, 255})) {
      t->pixelWidth = s->w;
      t->pixelHeight = s->h;
      t->adopt(s, renderer_, keepPixels_);
    }
  }
  // Rendered texts are many and small; keep the cache from growing without end (the count-up writes one per frame).
  if (texts_.size() > 512) texts_.clear();
  // Clearing drops just the cache's hold; a texture still kept by a caller lives on.
  return texts_[key] = t;
}

std::pair<double, double> Resources::measure(const std::string& family, double size, const std::string& content) {
  const int px = std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit_)));
  TTF_Font* f = font(family, px);
  // A rough guess without a font, by bytes and not characters: "Score" at size 20 is 20 * 0.6 * 5
  // = 60 wide and 20 high.
  if (!f) return {size * 0.6 * static_cast<double>(content.size()), size};
  // An empty text has no width but keeps the height of a line.
  int w = 0, h = TTF_FontHeight(f);
  if (!content.empty()) TTF_SizeUTF8(f, content.c_str(), &w, &h);
  return {w / pixelsPerUnit_, h / pixelsPerUnit_};
}

void Resources::releaseUnused() {
  // A twin is held by its image too: it goes once its image has.
  for (bool released = true; released;) {
    released = false;
    for (auto it = images_.begin(); it != images_.end();)
      if (it->second.use_count() == 1) {
        it = images_.erase(it);
        released = true;
      } else {
        ++it;
      }
  }
}

// Counts what the caches hold, not the fonts or the texts already dropped from the cache.
std::size_t Resources::textureBytes() const {
  std::size_t total = 0;
  for (const auto& [k, t] : images_) total += t->bytes();
  for (const auto& [k, t] : texts_) total += t->bytes();
  return total;
}

}  // namespace engine
