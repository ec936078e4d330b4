#include "engine/platform/documents_journal.hpp"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "engine/platform/documents_disk.hpp"

namespace engine::documentsJournal {
namespace {

// "unit N\n", then per file "NAME_BYTES CONTENT_BYTES\n" NAME CONTENT "\n", then "end\n", then
// "check XXXXXXXX\n": the FNV-1a hash of everything before that line, in eight hex digits. Any one byte
// changed changes the hash.
constexpr std::string_view kHead = "unit ";
constexpr std::string_view kEnd = "end\n";
constexpr std::string_view kCheck = "check ";
constexpr std::size_t kCheckLineBytes = kCheck.size() + 8 + 1;

std::string checkLine(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
  return std::string(kCheck) + hex + "\n";
}

// A count that ends at `stop`; advances past it.
std::optional<std::size_t> count(std::string_view& text, char stop) {
  std::size_t n = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || p == text.data() || p == text.data() + text.size() || *p != stop) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(p - text.data()) + 1);
  return n;
}

}  // namespace

std::string encode(const DocumentUnit& unit) {
  std::string out(kHead);
  out += std::to_string(unit.size()) + "\n";
  for (const auto& [name, content] : unit) {
    out += std::to_string(name.size()) + " " + std::to_string(content.size()) + "\n";
    out += name;
    out += content;
    out += "\n";
  }
  out += kEnd;
  return sealed(std::move(out));
}

std::string sealed(std::string body) { return body + checkLine(body); }

std::optional<DocumentUnit> decode(std::string_view text) {
  if (text.size() < kCheckLineBytes) return std::nullopt;
  const std::string_view check = text.substr(text.size() - kCheckLineBytes);
  text.remove_suffix(kCheckLineBytes);
  if (check != checkLine(text)) return std::nullopt;
  if (!text.starts_with(kHead)) return std::nullopt;
  text.remove_prefix(kHead.size());
  const auto files = count(text, '\n');
  // Each file takes at least five bytes: no count can promise more files than the text holds.
  if (!files || *files > text.size() / 5) return std::nullopt;
  DocumentUnit unit;
  for (std::size_t i = 0; i < *files; ++i) {
    const auto nameBytes = count(text, ' ');
    const auto contentBytes = nameBytes ? count(text, '\n') : std::nullopt;
    if (!contentBytes || *nameBytes > text.size() || *contentBytes >= text.size() - *nameBytes) return std::nullopt;
    std::string_view name = text.substr(0, *nameBytes);
    if (!isPlainName(name) || text[*nameBytes + *contentBytes] != '\n') return std::nullopt;
    unit.push_back({std::string(name), std::string(text.substr(*nameBytes, *contentBytes))});
    text.remove_prefix(*nameBytes + *contentBytes + 1);
  }
  if (text != kEnd) return std::nullopt;
  return unit;
}

}  // namespace engine::documentsJournal
