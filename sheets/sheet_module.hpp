#pragma once
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/display/sprite.hpp"

// The frame tables of the packed animation images. A sheet's image is its name with ".png".
namespace sheets {

struct SheetModule {
  std::string name;
  engine::SheetData sheet;
  std::map<std::string, int> frameIndex;  // frame name in the art -> frame number, from 1
  const engine::SheetData& getSheet() const { return sheet; }
};

const SheetModule& arbold();
const SheetModule& arboli();
const SheetModule& cascadad();
const SheetModule& cascadai();
const SheetModule& coin();
const SheetModule& cometa();
const SheetModule& comidahielo();
const SheetModule& foodhot();
const SheetModule& morp1();
const SheetModule& morp2();
// The food of the old multi-touch level.
const SheetModule& comidaFuego();
// The settings switch: background strip, handle, pressed handle and frame.
const SheetModule& onoffSheet();

// The "@2x" twin: every number doubled, the same frame names, the name with "@2x" after it.
SheetModule doubled(const SheetModule& module);

// By name; "NAME@2x" gives the twin of NAME. Null for an unknown name.
const SheetModule* find(std::string_view name);

std::span<const SheetModule* const> all();

}  // namespace sheets
