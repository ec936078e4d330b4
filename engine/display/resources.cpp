#include "engine/display/resources.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <filesystem>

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
  t->width = t->height = 32;
  return t;
}

}  // namespace

Resources::Resources(SDL_Renderer* renderer, std::string assetDir, double pixelsPerUnit)
    : renderer_(renderer), assetDir_(std::move(assetDir)), pixelsPerUnit_(pixelsPerUnit) {
  if (!TTF_WasInit()) TTF_Init();
  // Fonts shipped beside the art (the game's own font) are found by family name like installed ones.
  const std::string fonts = path("fonts");
  if (std::filesystem::is_directory(fonts) && FcInit())
    FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(fonts.c_str()));
}

Resources::~Resources() {
  texts_.clear();
  images_.clear();
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

std::string Resources::path(const std::string& file) const { return (std::filesystem::path(assetDir_) / file).string(); }

TexturePtr Resources::image(const std::string& file) {
  if (auto it = images_.find(file); it != images_.end()) return it->second;
  double density = 1;
  SDL_Surface* surface = nullptr;
  if (usesDoubleResolution()) {
    const std::string hi = path(withSuffix(file, "@2x"));
    if (std::filesystem::exists(hi) && (surface = IMG_Load(hi.c_str()))) density = 2;
  }
  if (!surface) surface = IMG_Load(path(file).c_str());
  if (!surface) {
    logError("image \"" + file + "\" could not be loaded: " + IMG_GetError());
    return images_[file] = placeholder(file);
  }
  auto t = std::make_shared<Texture>();
  t->file = file;
  t->pixelWidth = surface->w;
  t->pixelHeight = surface->h;
  t->width = surface->w / density;
  t->height = surface->h / density;
  if (renderer_) {
    t->sdl = SDL_CreateTextureFromSurface(renderer_, surface);
    if (t->sdl) SDL_SetTextureBlendMode(t->sdl, SDL_BLENDMODE_BLEND);
  }
  SDL_FreeSurface(surface);
  return images_[file] = t;
}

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
  return fonts_[key] = f;
}

TexturePtr Resources::text(const std::string& family, double size, const std::string& content) {
  const int px = std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit_)));
  const auto key = std::make_tuple(family, px, content);
  if (auto it = texts_.find(key); it != texts_.end()) return it->second;
  auto t = std::make_shared<Texture>();
  t->file = content;
  const auto [w, h] = measure(family, size, content);
  t->width = w;
  t->height = h;
  TTF_Font* f = font(family, px);
  if (f && !content.empty()) {
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, content.c_str(), SDL_Color{255, 255, 255, 255})) {
      t->pixelWidth = s->w;
      t->pixelHeight = s->h;
      if (renderer_) {
        t->sdl = SDL_CreateTextureFromSurface(renderer_, s);
        if (t->sdl) SDL_SetTextureBlendMode(t->sdl, SDL_BLENDMODE_BLEND);
      }
      SDL_FreeSurface(s);
    }
  }
  // Rendered texts are many and small; keep the cache from growing without end (the count-up writes one per frame).
  if (texts_.size() > 512) texts_.clear();
  return texts_[key] = t;
}

std::pair<double, double> Resources::measure(const std::string& family, double size, const std::string& content) {
  const int px = std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit_)));
  TTF_Font* f = font(family, px);
  if (!f) return {size * 0.6 * static_cast<double>(content.size()), size};
  int w = 0, h = TTF_FontHeight(f);
  if (!content.empty()) TTF_SizeUTF8(f, content.c_str(), &w, &h);
  return {w / pixelsPerUnit_, h / pixelsPerUnit_};
}

std::size_t Resources::textureBytes() const {
  std::size_t total = 0;
  for (const auto& [k, t] : images_) total += static_cast<std::size_t>(t->pixelWidth) * t->pixelHeight * 4;
  for (const auto& [k, t] : texts_) total += static_cast<std::size_t>(t->pixelWidth) * t->pixelHeight * 4;
  return total;
}

}  // namespace engine
