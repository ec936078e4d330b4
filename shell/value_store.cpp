#include "shell/value_store.hpp"

#include <algorithm>

#include "engine/platform/runtime.hpp"

namespace valueStore {
namespace {

int g_openUnits = 0;
engine::DocumentUnit g_unit;  // what the open unit has stored so far

engine::DocumentWrite* inUnit(const std::string& name) {
  const auto it = std::find_if(g_unit.begin(), g_unit.end(), [&](const auto& w) { return w.name == name; });
  return it == g_unit.end() ? nullptr : &*it;
}

}  // namespace

void storeValue(const std::string& name, const std::string& value) {
  if (g_openUnits == 0) {
    engine::runtime().documents().write(name, value);
    return;
  }
  // A name stored twice in a unit keeps one entry, holding the later value.
  if (auto* w = inUnit(name))
    w->content = value;
  else
    g_unit.push_back({name, value});
}

void storeValue(const std::string& name, long long value) {
  storeValue(name, std::to_string(std::clamp(value, -kLargestCount, kLargestCount)));
}

std::string readValue(const std::string& name) {
  if (g_openUnits > 0)
    if (const auto* w = inUnit(name)) return w->content;
  auto& documents = engine::runtime().documents();
  if (auto content = documents.read(name)) return *content;
  // A file that can't be read may still hold the player's progress.
  if (!documents.unreadable(name)) storeValue(name, "0");
  return "0";
}

bool unreadable(const std::string& name) { return engine::runtime().documents().unreadable(name); }

Unit::Unit() { ++g_openUnits; }

Unit::~Unit() {
  // With two nested units the inner end takes the count from 2 to 1 and returns; the outer one
  // reaches 0 and writes.
  if (--g_openUnits > 0 || g_unit.empty()) return;
  engine::runtime().documents().write(std::move(g_unit));
  // A moved-from list may still hold anything, so it is emptied for the next unit.
  g_unit.clear();
}

}  // namespace valueStore
