#include "app/dump.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/platform/output_file.hpp"
#include "engine/core/printable.hpp"

namespace app {
namespace {

using nlohmann::json;

// A stored value or a name may hold any bytes: the dump is always written.
void escapeTexts(json& j) {
  if (j.is_string())
    j = engine::escapeInvalidUtf8(j.get_ref<const std::string&>());
  else if (j.is_structured())
    for (auto& element : j) escapeTexts(element);
}

// A thousandth of a unit is finer than any pixel and keeps the numbers readable (and -0 out).
double rounded(double v) { return std::round(v * 1000) / 1000 + 0.0; }

bool drawnOn(const engine::DisplayObject& o) { return o.isVisible && o.alpha > 0; }

json objectRecord(const engine::DisplayObject& o, bool shown) {
  const engine::Point at = o.parent() ? o.parent()->localToContent({o.x, o.y}) : engine::Point{o.x, o.y};
  double w = 0, h = 0;
  if (o.isGroup()) {
    const engine::DisplayObject::Bounds b = o.contentBounds();
    w = b.xMax - b.xMin;
    h = b.yMax - b.yMin;
  } else {
    const engine::Affine m = o.contentTransform();
    w = std::hypot(m.a, m.b) * o.width();
    h = std::hypot(m.c, m.d) * o.height();
  }
  return {{"name", o.name}, {"x", rounded(at.x)}, {"y", rounded(at.y)}, {"width", rounded(w)},
          {"height", rounded(h)}, {"alpha", rounded(o.alpha)}, {"shown", shown}};
}

// The stage's named objects in drawing order, bottom first. Of the scene layer only the current scene's
// view and the overlay's are walked (other scenes kept loaded and the one leaving in a transition are
// not), and neither the layer nor a view is listed itself: they are the scene manager's, not the game's.
class NamedObjects {
public:
  NamedObjects(const engine::Group& sceneLayer, const engine::Scene* current, const engine::Scene* overlay)
      : layer_(&sceneLayer),
        current_(current ? &current->view() : nullptr),
        overlay_(overlay ? &overlay->view() : nullptr) {}

  json list(const engine::Group& stage) {
    list_ = json::array();
    walk(stage, drawnOn(stage));
    return std::move(list_);
  }

private:
  void walk(const engine::Group& group, bool groupShown) {
    for (const auto& child : group.children()) {
      const bool shown = groupShown && drawnOn(*child);
      if (&group == layer_) {
        if (child.get() == current_ || child.get() == overlay_) walk(static_cast<const engine::Group&>(*child), shown);
        continue;
      }
      if (child.get() != layer_ && !child->name.empty()) list_.push_back(objectRecord(*child, shown));
      if (child->isGroup()) walk(static_cast<const engine::Group&>(*child), shown);
    }
  }

  const engine::Group* layer_;
  const engine::DisplayObject* current_;
  const engine::DisplayObject* overlay_;
  json list_;
};

}  // namespace

// objects: [{name, x, y, width, height, alpha, shown}], numbers rounded to a thousandth. x and y are
// where the object's anchor point lies on the content area (its position through its parents'
// transforms); width and height its box through every scale above it (a group: the box round what it
// holds). alpha is its own; shown means it and every group above it are visible with an alpha above 0.
json makeDump(engine::Runtime& rt, json state) {
  auto& scenes = rt.scenes();
  json d;
  d["time_ms"] = std::lround(rt.nowMs());
  d["scene"] = scenes.currentName().empty() ? json(nullptr) : json(scenes.currentName());
  d["overlay"] = scenes.overlayName().empty() ? json(nullptr) : json(scenes.overlayName());
  d["state"] = state.is_object() ? std::move(state) : json::object();
  json list = json::array();
  for (const auto& [ms, name] : scenes.requests()) list.push_back({std::lround(ms), name});
  d["scenes"] = std::move(list);
  d["objects"] = NamedObjects(rt.display().sceneLayer(), scenes.current(), scenes.overlay()).list(rt.display().stage());
  escapeTexts(d);
  return d;
}

bool writeDump(const std::string& file, const json& dump) {
  const std::string error = engine::writeOutputFile(file, dump.dump(2) + "\n");
  if (!error.empty()) engine::logError("the dump \"" + file + "\" could not be written: " + error);
  return error.empty();
}

}  // namespace app
