#pragma once
#include <optional>
#include <string>
#include <type_traits>

#include "engine/display/display_object.hpp"
#include "engine/display/shapes.hpp"
#include "engine/input/input.hpp"
#include "shell/game_state.hpp"

// The debug log and the hardware-key handler.
namespace common_libs {

// A number as the log writes it: whole numbers without a fraction, others in up to 14 digits.
std::string text(double value);

namespace detail {
void writeEntry(const std::string& entry);

inline bool append(std::string&, std::nullopt_t) { return false; }  // a value-less argument ends the entry
inline bool append(std::string& out, bool v) {
  out += v ? "true" : "false";
  out += '\t';
  return true;
}
inline bool append(std::string& out, const char* v) {
  if (!v) return false;
  out += v;
  out += '\t';
  return true;
}
inline bool append(std::string& out, const std::string& v) {
  out += v;
  out += '\t';
  return true;
}
template <class T>
bool append(std::string& out, const std::optional<T>& v) {
  return v ? append(out, *v) : false;
}
template <class T>
  requires std::is_arithmetic_v<T>
bool append(std::string& out, T v) {
  out += text(static_cast<double>(v));
  out += '\t';
  return true;
}
}  // namespace detail

// Each argument as text followed by a tab, then a line end; written only while modo_debug is true.
template <class... Args>
void print(const Args&... args) {
  if (!shell::game().modo_debug) return;
  std::string entry;
  (void)(detail::append(entry, args) && ...);
  entry += '\n';
  detail::writeEntry(entry);
}

// Installs the key handler for the rest of the run.
void botones();
bool pulsado_boton(const std::string& keyName, engine::KeyPhase phase);
void boton_menu();
void boton_volver();
void boton_volver_switch(int answer);
void boton_volumen(double step);

// The latest volume display (empty handles when none is shown).
engine::Handle<engine::Rect> barra_volumen();
engine::Handle<engine::Image> skin();
// What a scene's destroy does with the volume display.
void removeVolumeDisplay();

}  // namespace common_libs
