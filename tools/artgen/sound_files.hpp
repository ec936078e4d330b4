#pragma once
#include <filesystem>
#include <span>

// Writers for mono 44100 Hz samples in [-1, 1].
namespace artgen::sound_files {

// CBR MP3 with a LAME info frame, so decoders trim the encoder's delay and loops stay gapless.
void writeMp3(const std::filesystem::path& path, std::span<const float> samples);

// 16-bit PCM WAV.
void writeWav(const std::filesystem::path& path, std::span<const float> samples);

}  // namespace artgen::sound_files
