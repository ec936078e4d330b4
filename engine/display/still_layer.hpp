#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/transform.hpp"

namespace engine {

class Renderer;

// Drawing through a rotated transform costs SDL's triangle rasterizer the whole bounding box of every triangle,
// every frame. Drawing that holds still and writes only opaque pixels, but along its smooth edges, is drawn once
// into a layer and copied from there after, to the same pixels (an opaque pixel drawn over another replaces it,
// blended or not, and a part-covered one lies over nothing or over its own opaque pixels); while it moves, or if
// it lets anything through, it is drawn directly.
class StillLayer {
public:
  StillLayer();
  ~StillLayer();
  StillLayer(const StillLayer&) = delete;
  StillLayer& operator=(const StillLayer&) = delete;

  // `draw` draws inside the local box (x0, y0)–(x1, y1) through `m`; `state` is everything else it depends on.
  // False when it is to be drawn directly instead.
  bool draw(Renderer& r, const Affine& m, double x0, double y0, double x1, double y1, bool opaque,
            std::vector<double> state, const std::function<void()>& draw);

private:
  struct Layer;
  std::vector<double> last_;  // the transform and the state of the last frame drawn with shortcuts
  std::unique_ptr<Layer> layer_;
};

}  // namespace engine
