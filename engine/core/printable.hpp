#pragma once
#include <string>
#include <string_view>

namespace engine {

// A text of any bytes (a stored value, a file name, a line of a script) with each byte outside
// well-formed UTF-8 written as the text \xNN: what a JSON writer takes.
std::string escapeInvalidUtf8(std::string_view text);
// The same with the control characters (NUL, line ends, a terminal's escapes) written as \xNN too: what an
// error message may echo, whole and on one line.
std::string printable(std::string_view text);

}  // namespace engine
