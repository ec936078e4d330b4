/*
 * Takes writes on the calling thread, numbers and queues them under one mutex, and lets a single
 * writer thread carry them to disk. pending_ holds each value from the moment it is queued until
 * its newest unit is in its file, so reads look there before they open a file. The first read or
 * accepted write starts the writer, with unit 1 reserved for cleaning up after the last run. The
 * writer does not log: it leaves its messages in errors_, which the calling thread logs.
 */
#include "engine/platform/documents.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// A journal holds one unit: far fewer values than this, each of at most kMaxValueBytes.
constexpr std::size_t kMaxJournalBytes = 1 << 20;

// Unset, unreadable or negative text gives 0, which the disk takes as never. Parsing stops at the
// first character that is no digit, so "12x" gives 12.
long long killAtFromEnvironment() {
  const char* text = std::getenv("DOCUMENTS_KILL_AT_CHANGE");
  long long n = 0;
  if (text) std::from_chars(text, text + std::strlen(text), n);
  return n > 0 ? n : 0;
}

}  // namespace

std::filesystem::path userDataFolder(const std::string& appName) {
  // The XDG rules ignore a relative XDG_DATA_HOME.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / appName;
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset. Without a password entry either, the path starts at the current
  // directory.
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : ".";
  }
  return std::filesystem::path(home) / ".local" / "share" / appName;
}

Documents::Documents(std::filesystem::path folder) : folder_(std::move(folder)), disk_(folder_) {
  disk_.killAtChange(killAtFromEnvironment());
}

// The writer leaves its loop only when the queue is empty, so everything queued is still carried
// out. Errors are delivered after the join, else those of the last units would be lost.
Documents::~Documents() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (writer_.joinable()) writer_.join();
  deliverErrors();
}

// The first use: a journal that a crash left is the newest state of its values, so reads see it at once,
// and the writer finishes it before anything else.
void Documents::startWriter() {
  // Callers hold mutex_, so the new thread can't take the first unit before they let go of it.
  if (started_) return;
  started_ = true;
  Queued first{nextUnit_++, {}, false};
  if (auto text = readSmallFile(folder_ / documentsJournal::kFileName, kMaxJournalBytes)) {
    // Set even when the text is no unit: apply then gets an empty unit marked as journaled, and
    // all it does is remove the useless journal.
    first.journaled = true;
    if (auto unit = documentsJournal::decode(*text))
      first.unit = std::move(*unit);
    else
      errors_.push_back("the journal in \"" + folder_.string() + "\" is no whole unit; it is dropped");
  }
  for (const auto& [name, content] : first.unit) pending_[name] = {content, first.number};
  queue_.push_back(std::move(first));
  writer_ = std::thread(&Documents::writerLoop, this);
}

std::optional<std::string> Documents::read(const std::string& name) {
  if (!isPlainName(name)) {
    logError("\"" + name + "\" is not a plain file name for a stored value");
    return std::nullopt;
  }
  std::optional<std::string> written;
  {
    std::lock_guard lock(mutex_);
    startWriter();
    if (const auto it = pending_.find(name); it != pending_.end()) written = it->second.content;
  }
  // deliverErrors locks mutex_ itself, so it has to come after the block that holds it.
  deliverErrors();
  // Only this thread adds to what is pending, so a value gone from it is already in its file.
  if (written) return written;
  return readSmallFile(folder_ / name, kMaxValueBytes);
}

bool Documents::write(const std::string& name, std::string_view content) {
  return write(DocumentUnit{{name, std::string(content)}});
}

bool Documents::write(DocumentUnit unit) {
  DocumentUnit files;
  std::size_t journalBytes = 0;
  // The whole unit is checked before any of it is queued, so one bad value refuses them all.
  for (auto& w : unit) {
    if (!isPlainName(w.name)) {
      logError("\"" + w.name + "\" is not a plain file name for a stored value");
      return false;
    }
    if (w.content.size() > kMaxValueBytes) {
      logError("the value \"" + w.name + "\" is longer than a stored value may be");
      return false;
    }
    // 32 bytes are more than the journal's lengths and separators take per value, with room for
    // its first and last lines. A unit that passes the check below can therefore be read back
    // within kMaxJournalBytes. A 5-byte name with 10 bytes of content counts 47 here and takes 21
    // in the journal.
    journalBytes += w.name.size() + w.content.size() + 32;
    // A name written twice in one unit keeps its first place and its last content.
    const auto same = std::find_if(files.begin(), files.end(), [&](const DocumentWrite& f) { return f.name == w.name; });
    if (same != files.end())
      same->content = std::move(w.content);
    else
      files.push_back(std::move(w));
  }
  if (journalBytes > kMaxJournalBytes) {
    logError("a unit of " + std::to_string(files.size()) + " values is too large for one journal");
    return false;
  }
  if (files.empty()) return true;
  {
    std::lock_guard lock(mutex_);
    startWriter();
    // Taken after startWriter, so the first caller's unit is number 2 and the clean-up keeps
    // number 1.
    const std::uint64_t number = nextUnit_++;
    for (const auto& [name, content] : files) pending_[name] = {content, number};
    queue_.push_back({number, std::move(files), false});
  }
  changed_.notify_all();
  deliverErrors();
  return true;
}

void Documents::flush() {
  {
    std::unique_lock lock(mutex_);
    // Before first use this is 0 + 1 == 1, so an unused folder doesn't wait. With the clean-up and
    // two writes queued nextUnit_ is 4, and the wait lasts until unit 3 is done.
    changed_.wait(lock, [&] { return doneUnit_ + 1 == nextUnit_; });
  }
  deliverErrors();
}

void Documents::writerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return !queue_.empty() || stopping_; });
    if (queue_.empty()) return;
    Queued q = std::move(queue_.front());
    queue_.pop_front();
    // The disk work runs unlocked, so reads and writes don't wait for an fsync.
    lock.unlock();
    const std::vector<std::string> failed = apply(q);
    lock.lock();
    for (const auto& [name, content] : q.unit) {
      const auto it = pending_.find(name);
      // A value that could not be written stays readable for the rest of the run.
      const bool written = std::find(failed.begin(), failed.end(), name) == failed.end();
      // Only the newest unit may clear a value. If unit 3 writes "a" while unit 2 is still writing
      // it, the entry already says 3, stays when unit 2 ends, and reads keep giving the newer
      // content.
      if (it != pending_.end() && it->second.unit == q.number && written) pending_.erase(it);
    }
    doneUnit_ = q.number;
    changed_.notify_all();
  }
}

// Runs on the writer thread with mutex_ released, since report locks it.
std::vector<std::string> Documents::apply(const Queued& q) {
  std::vector<std::string> failed;
  std::vector<std::string> errors;
  auto fail = [&](const std::string& name, const std::string& why) {
    failed.push_back(name);
    errors.push_back("the value \"" + (folder_ / name).string() + "\" could not be written: " + why);
  };
  auto report = [&] {
    std::lock_guard lock(mutex_);
    errors_.insert(errors_.end(), errors.begin(), errors.end());
  };
  // Must come before the first temporary file of this run is written, as it would remove that too.
  if (q.number == 1) disk_.removeTemporaries();
  // A start with no journal ends here, so merely reading doesn't make the folder.
  if (q.unit.empty() && !q.journaled) return failed;

  if (const std::string e = disk_.makeFolder(); !e.empty()) {
    for (const auto& w : q.unit) fail(w.name, e);
    report();
    return failed;
  }
  // A single value needs no journal, because its rename alone swaps old for new in one step.
  const bool journal = q.journaled || q.unit.size() > 1;
  if (journal && !q.journaled) {
    std::string e = disk_.writeTemporary(documentsJournal::kFileName, documentsJournal::encode(q.unit));
    if (e.empty()) e = disk_.renameTemporary(documentsJournal::kFileName);
    if (!e.empty()) {
      for (const auto& w : q.unit) fail(w.name, "its journal: " + e);
      report();
      return failed;
    }
    // The journal's own rename must be on disk before the first value is replaced, or a power cut
    // could leave a half-replaced unit with nothing to finish it from.
    disk_.syncFolder();
  }
  std::vector<bool> ready(q.unit.size(), false);
  for (std::size_t i = 0; i < q.unit.size(); ++i) {
    const std::string e = disk_.writeTemporary(q.unit[i].name, q.unit[i].content);
    ready[i] = e.empty();
    if (!ready[i]) fail(q.unit[i].name, e);
  }
  // Renames start only after every temporary file has been tried; those that failed are skipped.
  for (std::size_t i = 0; i < q.unit.size(); ++i) {
    if (!ready[i]) continue;
    if (const std::string e = disk_.renameTemporary(q.unit[i].name); !e.empty()) fail(q.unit[i].name, e);
  }
  // The values' renames must be on disk before the journal goes, for until then it is the only
  // whole copy.
  disk_.syncFolder();
  if (journal) {
    if (const std::string e = disk_.remove(documentsJournal::kFileName); !e.empty())
      errors.push_back("the journal in \"" + folder_.string() + "\" could not be removed: " + e);
    disk_.syncFolder();
  }
  report();
  return failed;
}

// The messages are swapped out under the lock and logged outside it, so slow logging doesn't hold
// up the writer.
void Documents::deliverErrors() {
  std::vector<std::string> errors;
  {
    std::lock_guard lock(mutex_);
    errors.swap(errors_);
  }
  for (const auto& e : errors) logError(e);
}

}  // namespace engine
