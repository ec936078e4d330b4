#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/display/image_decoder.hpp"
#include "engine/display/texture.hpp"

struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// Images, fonts and rendered texts, loaded once and kept while something holds them. Files are looked up in the
// asset folder.
class Resources {
public:
  // When an image file is decoded: when it is asked for; on worker threads from when it is asked for, ready by
  // its first draw (a window: no frame waits for a scene's images); or at its first draw, known by its size alone
  // until then (headless runs skip decoding what they never show).
  enum class Decoding { AtLoad, InBackground, AtFirstDraw };
  Resources(SDL_Renderer* renderer, std::string assetDir, double pixelsPerUnit, Decoding decoding = Decoding::AtLoad);
  ~Resources();

  const std::string& assetDir() const { return assetDir_; }
  double pixelsPerUnit() const { return pixelsPerUnit_; }
  // "@2x" art from a scale of 1.3 pixels per content unit.
  bool usesDoubleResolution() const { return pixelsPerUnit_ >= 1.3; }
  std::string path(const std::string& file) const;

  // Never null: a missing or broken file logs an error and gives a magenta placeholder.
  TexturePtr image(const std::string& file);
  // The image turned a quarter clockwise: its left edge along the top.
  TexturePtr turnedImage(const std::string& file);

  // Texts are drawn white at the screen's resolution and tinted when drawn.
  TexturePtr text(const std::string& family, double size, const std::string& content);
  // Measured size in content units.
  std::pair<double, double> measure(const std::string& family, double size, const std::string& content);

  // fontconfig's answer for a family name (the system font when the family is not installed).
  static std::string resolveFontFile(const std::string& family);

  // Lets go of the images that nothing holds but these resources (those of scenes that are gone); an image asked
  // for again is loaded again.
  void releaseUnused();

  std::size_t textureBytes() const;

private:
  TexturePtr load(const std::string& file, bool turned);
  // The image of `file` from `source`, whose pixels count `density` to a content unit; null if it can't be read.
  TexturePtr decoded(const std::string& source, const std::string& file, double density, bool turned);
  TTF_Font* font(const std::string& family, int pixelSize);
  SDL_Renderer* renderer_;
  std::string assetDir_;
  double pixelsPerUnit_;
  bool keepPixels_;
  Decoding decoding_;
  std::unique_ptr<ImageDecoder> decoder_;
  std::map<std::pair<std::string, bool>, TexturePtr> images_;  // by file and turned
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, std::string>, TexturePtr> texts_;
};

}  // namespace engine
