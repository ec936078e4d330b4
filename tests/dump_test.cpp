// What the dump writes of the display: which named objects, where, how big, and whether they show.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/dump.hpp"
#include "tests/support/game_harness.hpp"

using nlohmann::json;

namespace {

struct DumpedScenes {
  testing_support::Harness h{{.standIns = {"a", "b", "over"}, .start = false}};

  // loaded() is dereferenced unchecked, so go() must have opened the scene before its view is
  // asked for.
  engine::Group& view(const std::string& scene) { return h.rt().scenes().loaded(scene)->view(); }
  engine::Display& display() { return h.rt().display(); }
  std::shared_ptr<engine::Rect> rect(engine::Group* parent, const std::string& name, double x, double y, double w,
                                     double h) {
    auto r = display().newRect(parent, x, y, w, h);
    r->name = name;
    return r;
  }
  std::shared_ptr<engine::Group> group(engine::Group* parent, const std::string& name, double x, double y) {
    auto g = display().newGroup(parent);
    g->name = name;
    g->x = x;
    g->y = y;
    return g;
  }
  // The 100 ms run lets the scene change go through before a test reaches for the new scene's
  // view.
  void go(const std::string& scene) {
    h.rt().scenes().gotoScene(scene);
    h.runFor(100);
  }
  // Every call makes a new dump, so objects added between two calls show up in the later one.
  json objects() { return app::makeDump(h.rt(), json::object())["objects"]; }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& o : objects()) out.push_back(o["name"]);
    return out;
  }
};

TEST(DumpObjects, PlaceSizeAlphaAndShownThroughTheParentChain) {
  DumpedScenes s;
  s.go("a");
  engine::Group& v = s.view("a");
  auto holder = s.group(&v, "holder", 100, 50);
  holder->xScale = holder->yScale = 2;
  auto box = s.rect(holder.get(), "box", 5, 5, 10, 20);
  box->anchorX = box->anchorY = 0;
  auto turned = s.group(holder.get(), "turned", 20, 0);
  // Origin at 100 + 2 * 20 = 140, 50. Its 10 by 20 child is doubled to 20 by 40, and the quarter
  // turn makes that 40 wide and 20 high in the group's own row.
  turned->rotation = 90;
  s.rect(turned.get(), "turnedBox", 0, 0, 10, 20);
  auto unnamed = s.group(&v, "", 300, 0);
  // Half alpha here, yet "inUnnamed" is expected with alpha 1: the dump gives an object's own
  // alpha, not the product along its parents. Only "shown" takes the parents into account.
  unnamed->alpha = 0.5;
  s.rect(unnamed.get(), "inUnnamed", 1, 2, 4, 4);
  auto faded = s.group(&v, "faded", 0, 0);
  faded->alpha = 0;
  s.rect(faded.get(), "underFaded", 0, 0, 2, 2);
  auto hidden = s.group(&v, "hidden", 0, 0);
  hidden->isVisible = false;
  s.rect(hidden.get(), "underHidden", 0, 0, 2, 2);
  s.rect(&v, "clear", 7, 8, 2, 2)->alpha = 0;

  struct Row {
    const char* name;
    double x, y, width, height, alpha;
    bool shown;
  };
  // The holder's size is the union of the two spans below: x 110..160 gives 50, y 40..100 gives
  // 60. Its x and y stay its own origin, not a corner of that box.
  const Row rows[] = {
      // The box round both children: the box spans x 110..130, y 60..100; the turned one x 120..160, y 40..60.
      {"holder", 100, 50, 50, 60, 1, true},
      {"box", 110, 60, 20, 40, 1, true},  // top-left anchor at (5, 5), all twice as big
      {"turned", 140, 50, 40, 20, 1, true},
      {"turnedBox", 140, 50, 20, 40, 1, true},  // a turn does not swap its own width and height
      {"inUnnamed", 301, 2, 4, 4, 1, true},     // an unnamed group is not listed, its named children are
      {"faded", 0, 0, 2, 2, 0, false},
      {"underFaded", 0, 0, 2, 2, 1, false},
      {"hidden", 0, 0, 2, 2, 1, false},
      {"underHidden", 0, 0, 2, 2, 1, false},
      {"clear", 7, 8, 2, 2, 0, false},
  };
  json expected = json::array();
  for (const Row& r : rows)
    expected.push_back({{"name", r.name}, {"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height},
                        {"alpha", r.alpha}, {"shown", r.shown}});
  // Whole arrays are compared, so order counts too: a group comes before its children, and
  // siblings come in the order they were added.
  EXPECT_EQ(s.objects(), expected);
}

// The expected list also fixes the order: current scene, overlay, then the stage, which is where a
// rect with a null parent goes. Objects on the system layer are left out.
TEST(DumpObjects, TheCurrentSceneTheOverlayAndTheStageButNoOtherScene) {
  DumpedScenes s;
  s.go("a");
  s.rect(&s.view("a"), "inA", 0, 0, 1, 1);
  s.go("b");
  s.rect(&s.view("b"), "inB", 0, 0, 1, 1);
  s.rect(nullptr, "onStage", 0, 0, 1, 1);
  s.rect(&s.display().systemLayer(), "onSystemLayer", 0, 0, 1, 1);
  s.h.rt().scenes().showOverlay("over");
  s.h.runFor(100);
  s.rect(&s.h.rt().scenes().overlay()->view(), "inOverlay", 0, 0, 1, 1);
  // Without this check "inA" could be missing merely because its scene had been unloaded, and the
  // test would prove nothing about filtering.
  ASSERT_NE(s.h.rt().scenes().loaded("a"), nullptr) << "the scene left stays loaded";
  EXPECT_EQ(s.names(), (std::vector<std::string>{"inB", "inOverlay", "onStage"}));
}

// Valid sequences of two, three and four bytes pass unchanged; in a bad one each byte becomes a
// backslash, x and two capital hex digits.
TEST(DumpObjects, TextsThatAreNotUtf8AreEscaped) {
  DumpedScenes s;
  s.go("a");
  const struct {
    std::string raw, written;
  } cases[] = {
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xAA", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\xAA"},
      {"bad\xFF", "bad\\xFF"},
      {"\xC0\xAF", "\\xC0\\xAF"},                 // an overlong slash
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},        // a lone surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
      {"cut \xE2\x82", "cut \\xE2\\x82"},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    s.rect(&s.view("a"), c.raw, 0, 0, 1, 1);
    expected.push_back(c.written);
  }
  EXPECT_EQ(s.names(), expected);
  const json d = app::makeDump(s.h.rt(), {{"rate", "\xFE"}});
  EXPECT_EQ(d["state"]["rate"], "\\xFE");
  // nlohmann's dump() throws on a string that is not UTF-8, so one unescaped name or state value
  // would lose the whole dump.
  EXPECT_NO_THROW((void)d.dump());
}

}  // namespace
