#include "engine/audio/sound_length.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {
namespace {

using Bytes = std::span<const std::uint8_t>;

bool tagAt(Bytes b, std::size_t pos, const char* tag) {
  const std::size_t n = std::strlen(tag);
  return pos + n <= b.size() && std::memcmp(b.data() + pos, tag, n) == 0;
}

std::uint32_t le32(Bytes b, std::size_t pos) {
  return b[pos] | b[pos + 1] << 8 | b[pos + 2] << 16 | static_cast<std::uint32_t>(b[pos + 3]) << 24;
}

std::optional<double> wavLengthMs(Bytes b) {
  std::uint32_t byteRate = 0;
  for (std::size_t pos = 12; pos + 8 <= b.size();) {
    const std::uint32_t size = le32(b, pos + 4);
    const std::size_t body = pos + 8;
    if (tagAt(b, pos, "fmt ") && size >= 16 && body + 16 <= b.size()) byteRate = le32(b, body + 8);
    if (tagAt(b, pos, "data")) {
      if (byteRate == 0) return std::nullopt;
      // A writer that never came back to fill in the size leaves it too large: the file's end bounds it.
      const std::size_t bytes = std::min<std::size_t>(size, b.size() - body);
      return static_cast<double>(bytes) * 1000.0 / byteRate;
    }
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return std::nullopt;
}

struct Mp3Frame {
  std::size_t bytes;
  int samples;
  int sampleRate;
  std::size_t sideInfoBytes;  // where a Xing/Info tag would start, after the 4-byte header
};

// MPEG-1, -2 and -2.5 Layer III frame headers.
std::optional<Mp3Frame> mp3FrameAt(Bytes b, std::size_t pos) {
  if (pos + 4 > b.size() || b[pos] != 0xFF || (b[pos + 1] & 0xE0) != 0xE0) return std::nullopt;
  const int version = (b[pos + 1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
  const int layer = (b[pos + 1] >> 1) & 3;    // 1: Layer III
  const int bitrateIndex = b[pos + 2] >> 4;
  const int rateIndex = (b[pos + 2] >> 2) & 3;
  if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;
  static constexpr std::array<int, 15> kMpeg1Kbps{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static constexpr std::array<int, 15> kMpeg2Kbps{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static constexpr std::array<int, 3> kMpeg1Rates{44100, 48000, 32000};
  const bool mpeg1 = version == 3;
  const bool mono = (b[pos + 3] >> 6) == 3;
  const int kbps = (mpeg1 ? kMpeg1Kbps : kMpeg2Kbps)[bitrateIndex];
  const int rate = kMpeg1Rates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  const int padding = (b[pos + 2] >> 1) & 1;
  return Mp3Frame{
      .bytes = static_cast<std::size_t>((mpeg1 ? 144 : 72) * kbps * 1000 / rate + padding),
      .samples = mpeg1 ? 1152 : 576,
      .sampleRate = rate,
      .sideInfoBytes = static_cast<std::size_t>(mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17)),
  };
}

std::size_t skipId3v2(Bytes b) {
  std::size_t pos = 0;
  while (tagAt(b, pos, "ID3") && pos + 10 <= b.size()) {
    const std::size_t size = (b[pos + 6] & 0x7F) << 21 | (b[pos + 7] & 0x7F) << 14 | (b[pos + 8] & 0x7F) << 7 |
                             (b[pos + 9] & 0x7F);
    const bool footer = b[pos + 5] & 0x10;
    pos += 10 + size + (footer ? 10 : 0);
  }
  return pos;
}

// The first header that the next frame confirms (or that ends the file): encoders may leave padding or a
// blank placeholder for their tag in front of the audio.
std::optional<std::size_t> firstMp3Frame(Bytes b, std::size_t from) {
  for (std::size_t pos = from; pos + 4 <= b.size(); ++pos) {
    const auto frame = mp3FrameAt(b, pos);
    if (frame && (pos + frame->bytes >= b.size() || mp3FrameAt(b, pos + frame->bytes))) return pos;
  }
  return std::nullopt;
}

// A Xing/Info frame holds no audio. Its LAME part (libavcodec writes one too) gives the encoder's delay and
// padding, which the decoder trims so that the sound plays exactly as long as its source: the samples to trim.
std::optional<int> infoFrameTrim(Bytes b, std::size_t pos, const Mp3Frame& frame) {
  const std::size_t tag = pos + 4 + frame.sideInfoBytes;
  if (!tagAt(b, tag, "Xing") && !tagAt(b, tag, "Info")) return std::nullopt;
  if (tag + 8 > b.size()) return 0;
  const std::uint32_t flags = b[tag + 4] << 24 | b[tag + 5] << 16 | b[tag + 6] << 8 | b[tag + 7];
  const std::size_t lame = tag + 8 + (flags & 1 ? 4 : 0) + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) +
                           (flags & 8 ? 4 : 0);
  const bool known = tagAt(b, lame, "LAME") || tagAt(b, lame, "Lavc") || tagAt(b, lame, "Lavf");
  if (!known || lame + 24 > std::min(b.size(), pos + frame.bytes)) return 0;
  const int delay = b[lame + 21] << 4 | b[lame + 22] >> 4;
  const int padding = (b[lame + 22] & 0x0F) << 8 | b[lame + 23];
  return delay + padding;
}

std::optional<double> mp3LengthMs(Bytes b) {
  const auto first = firstMp3Frame(b, skipId3v2(b));
  if (!first) return std::nullopt;
  const Mp3Frame head = *mp3FrameAt(b, *first);
  std::size_t pos = *first;
  std::int64_t samples = 0;
  int trimmed = 0;
  if (const auto trim = infoFrameTrim(b, pos, head)) {
    trimmed = *trim;
    pos += head.bytes;
  }
  // Counting stops at the first thing that is no frame of the same stream (an ID3v1 or APE tag at the end).
  for (auto frame = mp3FrameAt(b, pos); frame && frame->sampleRate == head.sampleRate; frame = mp3FrameAt(b, pos)) {
    samples += frame->samples;
    pos += frame->bytes;
  }
  if (samples > trimmed) samples -= trimmed;
  return static_cast<double>(samples) * 1000.0 / head.sampleRate;
}

}  // namespace

std::optional<double> soundLengthMs(std::span<const std::uint8_t> file) {
  if (tagAt(file, 0, "RIFF") && tagAt(file, 8, "WAVE")) return wavLengthMs(file);
  return mp3LengthMs(file);
}

}  // namespace engine
