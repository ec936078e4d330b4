/*
 * Keeps the list of all sheet modules, looks them up by name and derives the double-size twins. A
 * lookup strips the suffix, finds the base module in the list and, for a twin, doubles it once and
 * keeps the result.
 */
#include <array>
#include <map>

#include "sheets/sheet_module.hpp"

namespace sheets {

namespace {

constexpr std::string_view kDoubleSuffix = "@2x";

engine::SheetFrame doubledFrame(engine::SheetFrame f) {
  f.x *= 2;
  f.y *= 2;
  f.width *= 2;
  f.height *= 2;
  f.offsetX *= 2;
  f.offsetY *= 2;
  f.sourceWidth *= 2;
  f.sourceHeight *= 2;
  return f;
}

}  // namespace

SheetModule doubled(const SheetModule& module) {
  // Doubling leaves the order of the frames alone, so the name index is copied as it is.
  SheetModule twin{.name = module.name + std::string(kDoubleSuffix), .sheet = {}, .frameIndex = module.frameIndex};
  twin.sheet.sheetWidth = 2 * module.sheet.sheetWidth;
  twin.sheet.sheetHeight = 2 * module.sheet.sheetHeight;
  for (const engine::SheetFrame& frame : module.sheet.frames) twin.sheet.frames.push_back(doubledFrame(frame));
  return twin;
}

std::span<const SheetModule* const> all() {
  static const std::array<const SheetModule*, 12> modules{&arbold(),      &arboli(), &cascadad(),    &cascadai(),
                                                          &coin(),        &cometa(), &comidahielo(), &foodhot(),
                                                          &morp1(),       &morp2(),  &comidaFuego(), &onoffSheet()};
  return modules;
}

const SheetModule* find(std::string_view name) {
  // "coin@2x" is looked up as "coin"; "coin@2x@2x" loses one suffix only, matches no module and
  // gives null.
  const bool twin = name.ends_with(kDoubleSuffix);
  const std::string_view base = twin ? name.substr(0, name.size() - kDoubleSuffix.size()) : name;
  for (const SheetModule* module : all()) {
    if (module->name != base) continue;
    if (!twin) return module;
    // Twins are made on first request and kept, so callers may hold on to them.
    static std::map<std::string, SheetModule, std::less<>> twins;
    // Map entries stay where they are when others are added, so pointers handed out earlier remain
    // valid.
    auto it = twins.find(name);
    if (it == twins.end()) it = twins.emplace(std::string(name), doubled(*module)).first;
    return &it->second;
  }
  return nullptr;
}

}  // namespace sheets
