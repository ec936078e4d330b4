#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/runtime.hpp"
#include "legacy/level2_multi.hpp"
#include "shell/game_state.hpp"
#include "tests/support/game_harness.hpp"
#include "tests/support/picture.hpp"

using engine::TouchPhase;
using legacy::Level2Multi;
using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

constexpr double kFrame = 1000.0 / 30;
// Places in these tests are worked out at this size: the food's start comes to (279.3, 270), and
// touches that pull the food must begin there.
constexpr double kW = 1425, kH = 900;
const engine::Point kFoodStart{0.196 * kW, 0.3 * kH};

// Lives go in as a stored file, so they must be in the options before the harness is built.
HarnessOptions withLives(int lives) {
  HarnessOptions o;
  o.files["lives.data"] = std::to_string(lives);
  return o;
}

struct MultiLevel : Harness {
  explicit MultiLevel(int lives = 5) : Harness(withLives(lives)) {
    rt().scenes().gotoScene("level2_multi", {engine::Effect::Fade, 400, {}, false});
    // Runs well past the 400 ms fade, so that each test starts with the level fully shown. This
    // second also counts towards the seconds a win is paid by.
    runFor(1000);
  }
  Level2Multi& level() {
    auto* l = dynamic_cast<Level2Multi*>(rt().scenes().loaded("level2_multi"));
    EXPECT_NE(l, nullptr);
    return *l;
  }
  engine::Image& piece(Level2Multi::Piece p) { return *level().piece(p); }
  // One finger from its place to another, in a few moves.
  void drag(int id, engine::Point from, engine::Point to, bool release = true) {
    touch(TouchPhase::Began, from.x, from.y, id);
    for (int step = 1; step <= 4; ++step)
      touch(TouchPhase::Moved, from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4, id);
    if (release) touch(TouchPhase::Ended, to.x, to.y, id);
  }
  // A pull of the food by (dx, dy) and the release: the food flies the other way.
  void shoot(double dx, double dy, int id = 0) {
    touch(TouchPhase::Began, kFoodStart.x, kFoodStart.y, id);
    touch(TouchPhase::Moved, kFoodStart.x + dx, kFoodStart.y + dy, id);
    touch(TouchPhase::Ended, kFoodStart.x + dx, kFoodStart.y + dy, id);
  }
  // Counts the requests in the log, not the scene now showing, so a scene asked for twice is
  // noticed as well.
  int requestsOf(const std::string& name) {
    int n = 0;
    for (const auto& [ms, scene] : rt().scenes().requests()) n += scene == name;
    return n;
  }
};

// The rows fit 200 credits for each second short of ten, divided by the bounces: (10 - 3) * 200 /
// 2 = 700. No bounces leaves the sum undivided, 200 over 11 bounces still pays 100, and from ten
// seconds on the result is 0, never negative.
TEST(Level2Multi, CreditsByTimeAndBounces) {
  struct Case {
    int seconds, bounces;
    long long credits;
  } cases[] = {{3, 1, 1400}, {3, 2, 700}, {0, 0, 2000}, {9, 11, 100}, {10, 0, 0}, {12, 1, 0}, {40, 3, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Level2Multi::creditsFor(c.seconds, c.bounces), c.credits) << c.seconds << " s, " << c.bounces << " bounces";
}

// A pinned shot that reaches the morp over the pillar without a bounce, made after waiting a while.
TEST(Level2Multi, AWinPaysByTheSecondsAndNeverTakesCredits) {
  struct Case {
    double waitMs;
    long long credits;
  } cases[] = {{0, 1600}, {4000, 800}, {12000, 0}};
  // Waiting 4000 ms longer costs four seconds at 200 each, 1600 down to 800. After 12000 ms the
  // time is used up, and the 5000 already held must stay untouched.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waitMs);
    MultiLevel m;
    auto& g = shell::game();
    g.karmaPoints = 5000;
    m.runFor(c.waitMs);
    m.shoot(-44, 168);
    // Stops at the first request, with 150 frames (5 s) as the limit, so a shot that misses fails
    // the assertion below instead of looping forever.
    for (int frame = 0; frame < 150 && m.requestsOf("win") == 0; ++frame) m.runFor(kFrame);
    ASSERT_EQ(m.requestsOf("win"), 1);
    EXPECT_EQ(g.karmaPoints, 5000 + c.credits);
    EXPECT_EQ(g.thisLevel, 2);
    m.runFor(500);
    EXPECT_EQ(m.scene(), "win");
    EXPECT_EQ(m.file("karmaPoints.data"), std::to_string(5000 + c.credits)) << "the win screen stores them";
  }
}

// The touch's release on the background, with the food put where a flight left it.
TEST(Level2Multi, AReleaseOnTheBackgroundEndsAnAttemptOffTheFrame) {
  // The limit lies between 0.03 and 0.07 widths beyond either edge. The last row releases twice:
  // the second release comes during the reset and must not take another life.
  struct Case {
    double x;  // of the food, in widths
    int taps;
    int livesLost;
  } cases[] = {{1.07, 1, 1}, {1.03, 1, 0}, {-0.07, 1, 1}, {-0.03, 1, 0}, {1.07, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " x" + std::to_string(c.taps));
    MultiLevel m;
    m.level().food()->x = c.x * kW;
    for (int tap = 0; tap < c.taps; ++tap) m.tap(700, 700);
    EXPECT_EQ(shell::game().lives, 5 - c.livesLost) << "at once, not a frame later";
    EXPECT_EQ(m.level().resetting(), c.livesLost);
  }
}

TEST(Level2Multi, TheLivesTextAfterADeath) {
  struct Case {
    int lives;
    std::string text;
  } cases[] = {{2, "1 life left"}, {4, "3 lives left"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lives);
    MultiLevel m(c.lives);
    m.level().food()->x = 1.07 * kW;
    m.tap(700, 700);
    ASSERT_NE(m.level().livesText(), nullptr);
    EXPECT_EQ(m.level().livesText()->text(), c.text);
    EXPECT_EQ(m.level().canShoot(), 1);
    EXPECT_EQ(m.level().food()->x, kFoodStart.x) << "the food is back at its start";
    // Until the reset is over, further deaths are ignored although canShoot is already 1, so the
    // text and the flag are checked together after the wait.
    m.runFor(1750 + 2 * kFrame);
    EXPECT_EQ(m.level().livesText(), nullptr);
    EXPECT_EQ(m.level().resetting(), 0) << "deaths count again";
  }
}

// Both ways of dying must end in a single request for the lose screen. The draw mode and
// multitouch belong to the whole runtime, so the level has to put them back when it goes.
TEST(Level2Multi, TheLastLifeLeadsToLose) {
  struct Case {
    const char* death;
    bool offTheFrame;
  } cases[] = {{"released off the frame", true}, {"fallen to the floor", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.death);
    MultiLevel m(1);
    EXPECT_EQ(m.rt().physics().drawMode(), engine::PhysicsDrawMode::Hybrid);
    if (c.offTheFrame) {
      m.level().food()->x = 1.07 * kW;
      m.tap(700, 700);
    } else {
      m.shoot(0, -60);
    }
    m.runFor(2000);
    EXPECT_EQ(shell::game().lives, 0);
    EXPECT_EQ(m.requestsOf("lose"), 1);
    EXPECT_EQ(m.scene(), "lose");
    EXPECT_EQ(m.rt().physics().drawMode(), engine::PhysicsDrawMode::Normal) << "the outlines go with the level";
    EXPECT_FALSE(m.rt().input().multitouch());
  }
}

// This pull sends the food across the one-unit floor line between two frames, so no contact tells of it.
TEST(Level2Multi, AFoodBelowTheFrameEndsTheAttemptAsTheFloorDoes) {
  struct Case {
    int lives;
    const char* scene;
  } cases[] = {{5, "level2_multi"}, {1, "lose"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lives);
    MultiLevel m(c.lives);
    m.shoot(-25, 145);
    double lowest = 0;
    for (int frame = 0; frame < 150 && shell::game().lives == c.lives; ++frame) {
      m.runFor(kFrame);
      lowest = std::max(lowest, m.level().food()->y);
    }
    EXPECT_EQ(shell::game().lives, c.lives - 1) << "one life";
    EXPECT_GT(lowest, kH) << "it did fall below the frame";
    m.runFor(2500);
    EXPECT_EQ(shell::game().lives, c.lives - 1) << "and only one";
    EXPECT_EQ(m.scene(), c.scene);
    if (c.lives > 1) {
      EXPECT_EQ(m.level().canShoot(), 1) << "the next attempt";
      EXPECT_EQ(m.level().food()->x, kFoodStart.x);
      EXPECT_EQ(m.level().food()->y, kFoodStart.y);
      EXPECT_EQ(m.requestsOf("lose"), 0);
    }
  }
}

// Finger 1 holds the pinned winning pull while finger 2 comes and goes: only finger 1's release fires it.
TEST(Level2Multi, OnlyTheTouchThatBeganOnTheFoodAimsAndFires) {
  const engine::Point pull{kFoodStart.x - 44, kFoodStart.y + 168};
  const engine::Point nearTheFood{kFoodStart.x + 3, kFoodStart.y + 2};
  struct Case {
    const char* what;
    engine::Point from;
    TouchPhase end;
  } cases[] = {
      {"from the background, let go on the food", {700, 700}, TouchPhase::Ended},
      {"from the background, cancelled on the food", {700, 700}, TouchPhase::Cancelled},
      {"from the food itself", nearTheFood, TouchPhase::Ended},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MultiLevel m;
    m.touch(TouchPhase::Began, kFoodStart.x, kFoodStart.y, 1);
    m.touch(TouchPhase::Moved, pull.x, pull.y, 1);
    m.touch(TouchPhase::Began, c.from.x, c.from.y, 2);
    m.touch(TouchPhase::Moved, nearTheFood.x, nearTheFood.y, 2);
    auto circle = std::dynamic_pointer_cast<engine::Circle>(m.rt().display().stage().findByName("myCirc"));
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->radius(), std::hypot(pull.x - kFoodStart.x, pull.y - kFoodStart.y), 1e-6)
        << "the aim stays at finger 1";
    m.touch(c.end, nearTheFood.x, nearTheFood.y, 2);
    m.runFor(kFrame);
    EXPECT_EQ(m.level().canShoot(), 1) << "finger 2 fired nothing";
    EXPECT_EQ(m.rt().physics().gravity().y, 0);
    m.touch(TouchPhase::Ended, pull.x, pull.y, 1);
    EXPECT_EQ(m.level().canShoot(), 0);
    for (int frame = 0; frame < 150 && m.requestsOf("win") == 0; ++frame) m.runFor(kFrame);
    EXPECT_EQ(m.requestsOf("win"), 1) << "finger 1's shot, as pulled";
  }
}

// While one finger aims, another still moves a piece, which the shot's release then makes solid.
TEST(Level2Multi, ASecondFingerStillMovesAPieceWhileTheFirstAims) {
  MultiLevel m;
  auto& column = m.piece(Level2Multi::Column);
  m.touch(TouchPhase::Began, kFoodStart.x, kFoodStart.y, 1);
  m.touch(TouchPhase::Moved, kFoodStart.x, kFoodStart.y - 60, 1);
  m.drag(2, {column.x, column.y}, {900, 700});
  EXPECT_EQ(column.x, 900);
  EXPECT_EQ(column.width(), 100);
  EXPECT_EQ(m.level().canShoot(), 1);
  m.touch(TouchPhase::Ended, kFoodStart.x, kFoodStart.y - 60, 1);
  EXPECT_EQ(m.level().canShoot(), 0);
  EXPECT_TRUE(m.rt().physics().hasBody(&column));
}

// One finger, two on one piece, and three on two pieces at once.
TEST(Level2Multi, APieceGrowsOutsideTheTrayAndShrinksBackInIt) {
  using P = Level2Multi::Piece;
  struct Finger {
    int id;
    P piece;
    // Six units to either side keeps two fingers apart while both still lie on a piece only 30
    // wide.
    double dx;  // from the piece's centre
  };
  struct Case {
    const char* what;
    std::vector<Finger> fingers;
  } cases[] = {
      {"one finger", {{1, P::Square, 0}}},
      {"two fingers", {{1, P::Square, -6}, {2, P::Square, 6}}},
      {"three fingers on two pieces", {{1, P::Square, -6}, {2, P::Square, 6}, {3, P::Column, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MultiLevel m;
    // Keyed by piece, so two fingers on the square share one entry, and the piece must move by the
    // fingers' common way once, not twice.
    std::map<P, engine::Point> home;
    for (const Finger& f : c.fingers) home[f.piece] = {m.piece(f.piece).x, m.piece(f.piece).y};
    // Every finger from its own place on its piece, all by the same way, in a few moves.
    auto moveAll = [&](engine::Point by) {
      // Starting points are read anew on each call, because the second call picks the pieces up
      // where the first left them. All fingers go down before any moves, so the touches overlap.
      std::map<int, engine::Point> from;
      for (const Finger& f : c.fingers) {
        from[f.id] = {m.piece(f.piece).x + f.dx, m.piece(f.piece).y};
        m.touch(TouchPhase::Began, from[f.id].x, from[f.id].y, f.id);
      }
      for (int step = 1; step <= 4; ++step)
        for (const Finger& f : c.fingers)
          m.touch(TouchPhase::Moved, from[f.id].x + by.x * step / 4, from[f.id].y + by.y * step / 4, f.id);
      for (const Finger& f : c.fingers) m.touch(TouchPhase::Ended, from[f.id].x + by.x, from[f.id].y + by.y, f.id);
    };
    // An offset added to each piece's place, not a point on the screen; its negative brings the
    // pieces home.
    const engine::Point out{560, 600};
    moveAll(out);
    for (const auto& [piece, at] : home) {
      EXPECT_NEAR(m.piece(piece).x, at.x + out.x, 1e-6);
      EXPECT_NEAR(m.piece(piece).y, at.y + out.y, 1e-6);
      EXPECT_EQ(m.piece(piece).width(), piece == P::Column ? 100 : 60) << "it grew once it stood outside";
    }
    moveAll({-out.x, -out.y});
    for (const auto& [piece, at] : home) {
      EXPECT_NEAR(m.piece(piece).x, at.x, 1e-6);
      EXPECT_NEAR(m.piece(piece).y, at.y, 1e-6);
      EXPECT_EQ(m.piece(piece).width(), piece == P::Column ? 50 : 30) << "and shrank back in the tray";
    }
    EXPECT_EQ(m.piece(P::Triangle).width(), 30) << "a piece no finger touched stays as it is";
  }
}

// The column lies right under the food: let go without a pull, the food drops onto it and, everything
// being fully bouncy, bounces on it until the bounce limit ends the attempt, unless the column has no body.
TEST(Level2Multi, APieceStopsTheFoodOnlyAfterAReleaseWhileItStoodOutside) {
  const engine::Point under{kFoodStart.x, kFoodStart.y + 70};
  struct Case {
    const char* what;
    bool outBeforeTheRelease;
    int bouncesAtTheDeath;
  } cases[] = {{"put out before the release", true, 11}, {"put out after the release", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MultiLevel m;
    auto& column = m.piece(Level2Multi::Column);
    if (c.outBeforeTheRelease) {
      m.drag(1, {column.x, column.y}, under);
      m.shoot(0, 0);
    } else {
      const engine::Point home{column.x, column.y};
      m.touch(TouchPhase::Began, home.x, home.y, 1);  // held in the tray while the food is let go
      // The food is pulled with finger 0 while finger 1 still holds the column, which has no body
      // because it is in the tray at this release.
      m.shoot(0, 0);
      m.touch(TouchPhase::Moved, under.x, under.y, 1);
      m.touch(TouchPhase::Ended, under.x, under.y, 1);
    }
    EXPECT_EQ(column.width(), 100);
    int bouncesBefore = 0;
    for (int frame = 0; frame < 300 && shell::game().lives == 5; ++frame) {
      // Read before each frame, so when the loop ends it holds the count from just before the
      // fatal frame: 10, against 11 after it.
      bouncesBefore = m.level().bounceCount();
      m.runFor(kFrame);
    }
    EXPECT_EQ(shell::game().lives, 4) << "one life";
    EXPECT_EQ(m.level().bounceCount(), c.bouncesAtTheDeath);
    if (c.outBeforeTheRelease) {
      EXPECT_EQ(bouncesBefore, 10) << "ten bounces on the piece are still allowed";
    }
  }
}

// The pieces and the pillar are fully bouncy: the food comes off each as fast as it came. It is dropped onto
// a piece put under it, and shot straight at the pillar's side.
TEST(Level2Multi, AFoodComesOffAPieceOrThePillarAsFastAsItCame) {
  struct Case {
    const char* what;
    std::optional<Level2Multi::Piece> piece;
    engine::Point pull;
    engine::Point toward;  // the way the food goes to it
  } cases[] = {
      {"the square", Level2Multi::Square, {0, 0}, {0, 1}},
      {"the column", Level2Multi::Column, {0, 0}, {0, 1}},
      {"the pillar", std::nullopt, {-120, 0}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MultiLevel m;
    if (c.piece) {
      auto& piece = m.piece(*c.piece);
      m.drag(1, {piece.x, piece.y}, {kFoodStart.x, kFoodStart.y + 300});
    }
    m.shoot(c.pull.x, c.pull.y);
    double fastestIn = 0, firstOut = 0;
    for (int frame = 0; frame < 120 && firstOut == 0; ++frame) {
      m.runFor(kFrame);
      const engine::Point v = m.rt().physics().linearVelocity(m.level().food());
      const double in = v.x * c.toward.x + v.y * c.toward.y;
      if (in > 0) fastestIn = std::max(fastestIn, in);
      else if (fastestIn > 0) firstOut = -in;
    }
    ASSERT_GT(fastestIn, 100) << "the food flew at it";
    // Across the pieces' tops one step of gravity lies between the two readings.
    EXPECT_NEAR(firstOut / fastestIn, 1.0, 0.1) << fastestIn << " in, " << firstOut << " out";
    EXPECT_EQ(m.level().bounceCount(), 1);
  }
}

// A shot that passes through the tray, where the column lies; once the column has its body it keeps it.
TEST(Level2Multi, APieceWithItsBodyStillBlocksInTheTray) {
  for (bool gotBody : {false, true}) {
    SCOPED_TRACE(gotBody ? "with its body" : "never out");
    MultiLevel m;
    auto& column = m.piece(Level2Multi::Column);
    const engine::Point home{column.x, column.y};
    if (gotBody) {
      m.drag(1, home, {900, 700});
      m.shoot(0, -60);  // straight down: a floor death, and the column's body
      // Long enough for the fall and the reset, after which the food can be shot again.
      m.runFor(2500);
      ASSERT_EQ(shell::game().lives, 4);
      ASSERT_EQ(m.level().canShoot(), 1);
      m.drag(1, {column.x, column.y}, home);
      EXPECT_EQ(column.width(), 50) << "small again";
    }
    EXPECT_EQ(m.rt().physics().hasBody(&column), gotBody);
    m.shoot(180, 200);
    int bounces = 0;
    for (int frame = 0; frame < 40; ++frame) {
      m.runFor(kFrame);
      // Keeps the highest count seen, so a count that drops again within the 40 frames cannot hide
      // the bounce.
      bounces = std::max(bounces, m.level().bounceCount());
    }
    EXPECT_EQ(bounces, gotBody ? 1 : 0);
  }
}

// How far a point lies inside a convex outline: its distance to the nearest edge's line, negative outside
// (where the point is at least that far from the outline).
double depthInside(std::span<const engine::Point> outline, engine::Point p) {
  engine::Point centre;
  for (const engine::Point& corner : outline) {
    centre.x += corner.x / static_cast<double>(outline.size());
    centre.y += corner.y / static_cast<double>(outline.size());
  }
  double depth = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const engine::Point a = outline[i], b = outline[(i + 1) % outline.size()];
    const auto side = [&](engine::Point q) { return ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / std::hypot(b.x - a.x, b.y - a.y); };
    depth = std::min(depth, side(centre) > 0 ? side(p) : -side(p));
  }
  return depth;
}

// The triangle's picture, at the size the piece takes when it gets its body, covers that body and nothing
// else, in both resolutions (the piece in the tray shows the same picture at half the size).
TEST(Level2Multi, TheTrianglesPictureIsItsBody) {
  MultiLevel m;
  auto& triangle = m.piece(Level2Multi::Triangle);
  m.drag(1, {triangle.x, triangle.y}, {900, 700});
  m.shoot(0, 0);
  ASSERT_TRUE(m.rt().physics().hasBody(&triangle));
  const double size = triangle.width();
  ASSERT_EQ(triangle.height(), size);
  for (const char* file : {"triangulo.png", "triangulo@2x.png"}) {
    SCOPED_TRACE(file);
    const auto picture = testing_support::readPicture(std::filesystem::path(GLOMBLE_TEST_ASSET_DIR) / file);
    ASSERT_FALSE(picture.empty());
    int wrong = 0, inside = 0, outside = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const engine::Point at{(x + 0.5) * size / picture.width - size / 2, (y + 0.5) * size / picture.height - size / 2};
        const double depth = depthInside(Level2Multi::triangleOutline(), at);
        if (std::abs(depth) < 1.5) continue;  // the smoothed edge
        (depth > 0 ? inside : outside) += 1;
        wrong += picture.alphaAt(x, y) != (depth > 0 ? 255 : 0);
      }
    }
    EXPECT_EQ(wrong, 0) << "of " << inside << " pixels inside and " << outside << " outside";
    EXPECT_GT(inside, picture.width * picture.height / 3);
    EXPECT_GT(outside, picture.width * picture.height / 3);
  }
}

// Built on the plain Harness because the model must be set in the options, which MultiLevel does
// not take.
TEST(Level2Multi, OnAnIpadTheBoxAroundTheFoodAims) {
  HarnessOptions o = withLives(5);
  o.model = "iPad";
  o.device = true;
  Harness h(o);
  h.rt().scenes().gotoScene("level2_multi", {engine::Effect::Fade, 400, {}, false});
  h.runFor(1000);
  auto* level = dynamic_cast<Level2Multi*>(h.rt().scenes().current());
  ASSERT_NE(level, nullptr);
  const double beside = kFoodStart.x + 0.06 * kH;  // off the food, on the box
  h.touch(TouchPhase::Began, beside, kFoodStart.y);
  // The finger goes from 54 right of the food's centre to 46 left of it, a pull to the left, so
  // the food must fly right.
  h.touch(TouchPhase::Moved, beside - 100, kFoodStart.y);
  h.touch(TouchPhase::Ended, beside - 100, kFoodStart.y);
  EXPECT_EQ(level->canShoot(), 0);
  h.runFor(kFrame);
  EXPECT_GT(h.rt().physics().linearVelocity(level->food()).x, 0);
}

}  // namespace
