#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace engine {

// How long one run of a sound plays, in ms, read from a WAV header or from the MP3 frame headers without
// decoding any samples. None when the bytes are neither.
std::optional<double> soundLengthMs(std::span<const std::uint8_t> file);

}  // namespace engine
