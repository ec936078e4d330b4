/*
 * Writes samples as a 16-bit mono PCM WAV file. The put() overloads append tags and numbers to a
 * buffer in memory, header first, and writeWav() then sends it to disk in one write. The target
 * directory must already exist, since opening the file does not create it.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "tools/artgen/sound_files.hpp"
#include "tools/artgen/sound_synth.hpp"

namespace artgen::sound_files {

namespace {

// RIFF fields are little-endian whatever the host is.
void put(std::vector<char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// Copies four characters and leaves out the literal's terminating null.
void put(std::vector<char>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

void writeWav(const std::filesystem::path& path, std::span<const float> samples) {
  constexpr std::uint32_t kBytesPerSample = 2;
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
  std::vector<char> out;
  out.reserve(44 + dataSize);
  put(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes: 1000 samples
  // give 2036.
  put(out, 36 + dataSize, 4);
  put(out, "WAVE");
  put(out, "fmt ");
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 1, 2);  // mono
  put(out, synth::kSampleRate, 4);
  put(out, synth::kSampleRate * kBytesPerSample, 4);
  put(out, kBytesPerSample, 2);
  put(out, 16, 2);
  put(out, "data");
  put(out, dataSize, 4);
  for (float s : samples) {
    // Clamping before scaling keeps the value within 16 bits: 1.5 becomes 32767 and does not wrap
    // round to a negative.
    const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xFFFFu, 2);
  }

  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace artgen::sound_files
