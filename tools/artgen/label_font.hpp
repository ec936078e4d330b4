#pragma once
#include <filesystem>
#include <string>

// The type of the words drawn into the art: the family the game draws its own texts in at run time.
namespace artgen {

struct LabelFont {
  std::string family;
  bool bold;  // the fallback has weights to choose from; the rounded font is heavy already
};

// Registers the fonts the set-up brought (`fontsDir`, where the game finds them too) and picks the family:
// "Fredoka One" where it is found, DejaVu Sans otherwise. Call once, before anything is drawn.
void chooseLabelFont(const std::filesystem::path& fontsDir);
const LabelFont& labelFont();

// Records the chosen family beside the art, so the game's texts can be checked against it.
void writeLabelFontRecord(const std::filesystem::path& outDir);

}  // namespace artgen
