/*
 * Encodes a whole sound in memory with LAME and writes the file in one go. The order is fixed: set
 * up the encoder, encode, flush, fetch the info tag, and only then write, because the tag replaces
 * the start of the stream. Failures are thrown as runtime_error, and the encoder is closed on
 * those paths too.
 */
#include <lame/lame.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tools/artgen/sound_files.hpp"
#include "tools/artgen/sound_synth.hpp"

namespace artgen::sound_files {

namespace {

constexpr int kBitrateKbps = 128;
// 5 is LAME's default trade-off; better settings cost time and are inaudible on these sounds.
constexpr int kQuality = 5;

struct LameClose {
  void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using Lame = std::unique_ptr<lame_global_flags, LameClose>;

Lame openEncoder() {
  Lame lame(lame_init());
  if (!lame) throw std::runtime_error("lame_init failed");
  lame_set_in_samplerate(lame.get(), synth::kSampleRate);
  lame_set_out_samplerate(lame.get(), synth::kSampleRate);
  lame_set_num_channels(lame.get(), 1);
  lame_set_mode(lame.get(), MONO);
  lame_set_VBR(lame.get(), vbr_off);
  lame_set_brate(lame.get(), kBitrateKbps);
  lame_set_quality(lame.get(), kQuality);
  lame_set_bWriteVbrTag(lame.get(), 1);
  // Fixes the settings made above, so it must come after them and before encoding.
  if (lame_init_params(lame.get()) < 0) throw std::runtime_error("lame_init_params failed");
  return lame;
}

void check(int written, const std::filesystem::path& path) {
  if (written < 0) throw std::runtime_error("MP3 encoding failed for " + path.string());
}

}  // namespace

void writeMp3(const std::filesystem::path& path, std::span<const float> samples) {
  Lame lame = openEncoder();
  // 1.25 bytes per sample plus 7200 is the worst case LAME gives for an encode call; the other
  // 8192 leave room for the flush. One second takes 55125 + 15392 = 70517 bytes.
  std::vector<unsigned char> mp3(samples.size() * 5 / 4 + 7200 + 8192);
  const int count = static_cast<int>(samples.size());
  // With one channel the right-hand buffer adds nothing, so the same samples serve for both.
  const int body = lame_encode_buffer_ieee_float(lame.get(), samples.data(), samples.data(), count,
                                                 mp3.data(), static_cast<int>(mp3.size()));
  // Checked before body is used as an offset, since errors are negative.
  check(body, path);
  const int tail = lame_encode_flush(lame.get(), mp3.data() + body, static_cast<int>(mp3.size()) - body);
  check(tail, path);
  mp3.resize(static_cast<std::size_t>(body + tail));

  // The encoder left an empty first frame for the info tag, which only now knows the padding.
  std::vector<unsigned char> tag(mp3.size());
  const std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
  // Zero means there is no tag, and a size above the buffer's means it did not fit; in neither
  // case is there a frame to copy.
  if (tagSize == 0 || tagSize > mp3.size()) throw std::runtime_error("no LAME tag for " + path.string());
  std::copy_n(tag.begin(), tagSize, mp3.begin());

  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(mp3.data()), static_cast<std::streamsize>(mp3.size()));
  // A file that could not be opened also ends up here, as the write then fails.
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace artgen::sound_files
