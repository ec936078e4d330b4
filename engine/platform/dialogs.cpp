#include "engine/platform/dialogs.hpp"

#include <algorithm>
#include <sstream>

#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr Color kButtonColor{0.20, 0.45, 0.80, 1};
constexpr Color kButtonPressedColor{0.12, 0.30, 0.58, 1};
constexpr Color kLabelColor{1, 1, 1, 1};
constexpr Color kDimColor{0, 0, 0, 0.5};
constexpr Color kPanelColor{0.96, 0.96, 0.96, 1};
constexpr Color kPanelEdgeColor{0.55, 0.55, 0.55, 1};
constexpr Color kTitleColor{0.08, 0.08, 0.08, 1};
constexpr Color kMessageColor{0.22, 0.22, 0.22, 1};

constexpr double kPanelMaxWidth = 760, kPanelWidthShare = 0.6;
constexpr double kPadding = 32, kTitleGap = 16, kMessageGap = 28;
constexpr double kTitleSize = 34, kMessageSize = 26;
constexpr double kButtonHeight = 64, kButtonGap = 16;
constexpr std::size_t kMaxButtons = 3;

// Shrinks a text that would stick out of its box (a long word, a long title).
void fitWithin(Text& text, double maxWidth) {
  // A text 800 wide in a box of 400 gets scale 0.5 on both axes; one that fits is left as it is.
  if (text.width() > maxWidth && text.width() > 0) text.xScale = text.yScale = maxWidth / text.width();
}

// Greedy word wrap; the message's own line breaks are kept.
std::vector<std::string> wrapLines(Resources& res, const std::string& text, double size, double maxWidth) {
  std::vector<std::string> lines;
  std::istringstream paragraphs(text);
  std::string paragraph;
  while (std::getline(paragraphs, paragraph)) {
    std::istringstream words(paragraph);
    std::string word, line;
    // Reading by words drops leading spaces and turns runs of spaces into one.
    while (words >> word) {
      std::string candidate = line.empty() ? word : line + " " + word;
      // A single word wider than maxWidth still gets a line to itself, which open() then shrinks
      // with fitWithin().
      if (!line.empty() && res.measure(systemFont(), size, candidate).first > maxWidth) {
        lines.push_back(line);
        line = word;
      } else {
        line = std::move(candidate);
      }
    }
    // Also pushes an empty line for an empty paragraph, so blank lines keep their height in the
    // panel. An empty message gives no lines at all.
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::shared_ptr<Rect> newSystemButton(Display& display, Input& input, Group& parent, const std::string& label,
                                      double x, double y, double w, double h, std::function<void()> onClick) {
  auto button = display.newRect(&parent, x, y, w, h);
  button->fill = kButtonColor;
  // The label is a sibling of the button in the parent, not its child: moving or removing the
  // returned rectangle alone leaves the label where it was.
  auto text = display.newText(&parent, label, x, y, systemFont(), h * 0.44);
  text->color = kLabelColor;
  fitWithin(*text, w - h * 0.3);
  // The handler keeps a reference to input, which must therefore outlive the button.
  button->touch = [&input, onClick = std::move(onClick)](const TouchEvent& ev) {
    auto self = ev.target.lock();
    if (!self) return true;
    // The focus keeps the touch's end with the button even when the finger slid off it.
    if (ev.phase == TouchPhase::Began) input.setFocus(self, ev.id);
    const bool inside = self->hitLocal(self->contentToLocal({ev.x, ev.y}));
    const bool held = ev.phase == TouchPhase::Began || ev.phase == TouchPhase::Moved;
    // Sliding off the button restores the normal colour, and sliding back on shows it pressed
    // again.
    static_cast<Rect&>(*self).fill = held && inside ? kButtonPressedColor : kButtonColor;
    // A release outside the button cancels the click. The call comes last because it may take down
    // the layer holding this button; self keeps the rectangle alive meanwhile.
    if (ev.phase == TouchPhase::Ended && inside) onClick();
    return true;
  };
  return button;
}

Dialogs::Dialogs(Display& display, Input& input, double contentWidth, double contentHeight)
    : display_(display), input_(input), width_(contentWidth), height_(contentHeight) {}

// An alert still open goes without its callback being run, and so do those queued.
Dialogs::~Dialogs() { layer_.remove(); }

void Dialogs::showAlert(std::string title, std::string message, std::vector<std::string> buttons,
                        Callback onComplete) {
  if (buttons.empty()) buttons.emplace_back("OK");
  if (buttons.size() > kMaxButtons) {
    logError("alert \"" + title + "\" has more than three buttons; only the first three are shown");
    buttons.resize(kMaxButtons);
  }
  Alert alert{std::move(title), std::move(message), std::move(buttons), std::move(onComplete)};
  if (open_)
    queue_.push_back(std::move(alert));
  else
    open(std::move(alert));
}

void Dialogs::open(Alert alert) {
  Resources& res = display_.resources();
  // A content width of 1000 gives a panel 600 wide with 536 inside the padding.
  const double panelW = std::min(kPanelMaxWidth, width_ * kPanelWidthShare);
  const double innerW = panelW - 2 * kPadding;
  const auto lines = wrapLines(res, alert.message, kMessageSize, innerW);
  const double titleH = res.measure(systemFont(), kTitleSize, alert.title).second;
  const double lineH = res.measure(systemFont(), kMessageSize, "").second;
  // The terms mirror the steps of y below. A gap changed in one place but not the other would
  // shift the buttons against the panel's lower edge.
  const double panelH = kPadding + titleH + kTitleGap + static_cast<double>(lines.size()) * lineH + kMessageGap +
                        kButtonHeight + kPadding;
  const double cx = width_ / 2, cy = height_ / 2;

  auto layer = display_.newGroup(&display_.systemLayer());
  layer->name = "alert";
  display_.newRect(layer.get(), cx, cy, width_, height_)->fill = kDimColor;
  auto panel = display_.newRect(layer.get(), cx, cy, panelW, panelH);
  panel->fill = kPanelColor;
  panel->stroke = kPanelEdgeColor;
  panel->strokeWidth = 2;

  double y = cy - panelH / 2 + kPadding;
  auto title = display_.newText(layer.get(), alert.title, cx, y + titleH / 2, systemFont(), kTitleSize);
  title->name = "alertTitle";
  title->color = kTitleColor;
  fitWithin(*title, innerW);
  y += titleH + kTitleGap;
  for (const auto& line : lines) {
    auto text = display_.newText(layer.get(), line, cx, y + lineH / 2, systemFont(), kMessageSize);
    text->name = "alertMessage";
    text->color = kMessageColor;
    fitWithin(*text, innerW);
    y += lineH;
  }
  y += kMessageGap;

  const auto n = static_cast<double>(alert.buttons.size());
  // With an inner width of 536 and three buttons, each is (536 - 32) / 3 = 168 wide, and their
  // centres lie 84, 268 and 452 from the left edge.
  const double buttonW = (innerW - kButtonGap * (n - 1)) / n;
  const double left = cx - innerW / 2;
  for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
    // Callbacks receive button numbers counted from 1, the range answer() checks.
    const int index = static_cast<int>(i) + 1;
    const double bx = left + buttonW / 2 + static_cast<double>(i) * (buttonW + kButtonGap);
    auto button = newSystemButton(display_, input_, *layer, alert.buttons[i], bx, y + kButtonHeight / 2, buttonW,
                                  kButtonHeight, [this, index] { answer(index); });
    button->name = "alertButton" + std::to_string(index);
  }

  input_.pushModal(layer);
  layer_ = layer;
  // Moved in last, since the layout above still reads the alert.
  open_ = std::move(alert);
}

bool Dialogs::answer(int index) {
  if (!open_ || index < 1 || index > static_cast<int>(open_->buttons.size())) return false;
  // Taken out before the reset destroys the alert that holds it.
  Callback done = std::move(open_->onComplete);
  open_.reset();
  if (auto layer = layer_.lock()) input_.popModal(layer.get());
  // The old layer must go before open() points layer_ at the next one.
  layer_.remove();
  // The next alert comes up before this answer is handled, so alerts keep the order they were asked in.
  if (!queue_.empty()) {
    Alert next = std::move(queue_.front());
    queue_.pop_front();
    open(std::move(next));
  }
  // Runs after the state is settled, so a callback may call showAlert(): its alert queues if
  // another is now open and comes up at once otherwise.
  if (done) done(index);
  return true;
}

bool Dialogs::onKey(const KeyEvent& key) {
  if (!open_ || key.phase != KeyPhase::Up || !isBackKey(key.keyName)) return false;
  return answer(static_cast<int>(open_->buttons.size()));
}

}  // namespace engine
