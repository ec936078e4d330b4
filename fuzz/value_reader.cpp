// Stored texts as the game reads them: the number of a value file, and a journal a crash left behind.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/documents_journal.hpp"
#include "shell/value_store.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void readNumber(const std::string& text) {
  const auto number = valueStore::number(text);
  const auto whole = valueStore::wholeNumber(text);
  if (number) check(std::isfinite(*number) && whole);
  const auto largest = static_cast<double>(valueStore::kLargestCount);
  if (whole)
    check(std::abs(static_cast<double>(*whole)) <= largest &&
          (!number || static_cast<double>(*whole) == std::clamp(std::floor(*number), -largest, largest)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  readNumber(text);
  // The crashes came from long runs: the same text many times over.
  if (!text.empty()) {
    std::string run;
    while (run.size() < 40000) run += text;
    readNumber(run);
  }
  // Sealed as well, so that the parser behind the checksum is reached and not only the checksum.
  for (const std::string& journal : {text, engine::documentsJournal::sealed(text)}) {
    const auto unit = engine::documentsJournal::decode(journal);
    if (!unit) continue;
    const auto again = engine::documentsJournal::decode(engine::documentsJournal::encode(*unit));
    check(again && again->size() == unit->size());
    for (std::size_t i = 0; i < unit->size(); ++i)
      check((*again)[i].name == (*unit)[i].name && (*again)[i].content == (*unit)[i].content);
  }
  return 0;
}
