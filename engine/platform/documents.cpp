#include "engine/platform/documents.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// A journal holds one unit: far fewer values than this, each of at most kMaxValueBytes.
constexpr std::size_t kMaxJournalBytes = 1 << 20;

// A name written twice keeps its first place and its last content.
void overlay(DocumentUnit& unit, DocumentWrite w) {
  const auto same = std::find_if(unit.begin(), unit.end(), [&](const DocumentWrite& f) { return f.name == w.name; });
  if (same != unit.end())
    same->content = std::move(w.content);
  else
    unit.push_back(std::move(w));
}

// A path in a message, quoted (the log shows its bytes).
std::string inQuotes(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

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

FolderLock::State Documents::claim() {
  FolderLock::State state;
  {
    std::lock_guard lock(mutex_);
    state = *claimFolder(true);
  }
  deliverErrors();
  return state;
}

std::optional<FolderLock::State> Documents::claimFolder(bool makeFolder) {
  if (claim_) return claim_;
  std::error_code ec;
  if (makeFolder)
    disk_.makeFolder();
  else if (!std::filesystem::is_directory(folder_, ec))
    return std::nullopt;
  claim_ = lock_.take(folder_);
  if (claim_ == FolderLock::State::Unlocked)
    errors_.push_back("the folder " + inQuotes(folder_) + " could not be locked (" + lock_.problem() +
                      "): another run of the game could change its values meanwhile");
  // Whoever asks for the claim itself says what to do about a folder in use.
  if (!makeFolder && claim_ == FolderLock::State::InUse)
    errors_.push_back("the folder " + inQuotes(folder_) + " is in use by another run: values stay in memory");
  return claim_;
}

// The first use: a journal that a crash left is the newest state of its values, so reads see it at once,
// and the writer finishes it before anything else. One that can't be read may be a whole unit: applying
// a later one over it could undo it, so the folder is left as it stands.
void Documents::startWriter() {
  if (started_) return;
  started_ = true;
  if (claimFolder(false) != FolderLock::State::InUse) {
    const SmallFile journal = disk_.read(documentsJournal::kFileName, kMaxJournalBytes);
    if (!journal.error.empty()) {
      journalUnread_ = true;
      errors_.push_back("the journal " + inQuotes(folder_ / documentsJournal::kFileName) +
                        " could not be read: " + journal.error +
                        "; nothing in the folder is changed in this run, and the values stored stay in memory");
    } else if (journal.content) {
      auto unit = documentsJournal::decode(*journal.content);
      journalOnDisk_ = unit.has_value();
      badJournal_ = !journalOnDisk_;
      if (unit) offDisk_ = std::move(*unit);
    }
  }
  const std::uint64_t first = nextUnit_++;
  for (const auto& [name, content] : offDisk_) {
    pending_[name] = first;
    known_[name] = content;
  }
  queue_.push_back({first, {}});
  writer_ = std::thread(&Documents::writerLoop, this);
}

std::optional<std::string> Documents::read(const std::string& name) {
  if (!isPlainName(name)) {
    logError(inQuotes(name) + " is not a plain file name for a stored value");
    return std::nullopt;
  }
  std::optional<std::string> written;
  {
    std::lock_guard lock(mutex_);
    startWriter();
    if (pending_.contains(name)) written = known_.at(name);
  }
  deliverErrors();
  // Only this thread adds to what is pending, so a value gone from it is already in its file.
  if (written) return written;
  SmallFile file = disk_.read(name, kMaxValueBytes);
  {
    std::lock_guard lock(mutex_);
    if (file.error.empty()) {
      unreadable_.erase(name);
      if (file.content)
        known_[name] = *file.content;
      else
        known_.erase(name);
    } else {
      // A failed read says nothing about the value: what this run knows of it still holds.
      const auto known = known_.find(name);
      if (known != known_.end()) file.content = known->second;
      if (unreadable_.insert(name).second)
        errors_.push_back("the value " + inQuotes(folder_ / name) + " could not be read: " + file.error +
                          (file.content ? "; the game goes on with its value from this run" : "; it is left as it is"));
    }
  }
  deliverErrors();
  return std::move(file.content);
}

bool Documents::unreadable(const std::string& name) {
  std::lock_guard lock(mutex_);
  return unreadable_.contains(name);
}

bool Documents::write(const std::string& name, std::string_view content) {
  return write(DocumentUnit{{name, std::string(content)}});
}

bool Documents::write(DocumentUnit unit) {
  DocumentUnit files;
  std::size_t journalBytes = 0;
  for (auto& w : unit) {
    if (!isPlainName(w.name)) {
      logError(inQuotes(w.name) + " is not a plain file name for a stored value");
      return false;
    }
    if (w.content.size() > kMaxValueBytes) {
      logError("the value " + inQuotes(w.name) + " is longer than a stored value may be");
      return false;
    }
    journalBytes += w.name.size() + w.content.size() + 32;
    overlay(files, std::move(w));
  }
  if (journalBytes > kMaxJournalBytes) {
    logError("a unit of " + std::to_string(files.size()) + " values is too large for one journal");
    return false;
  }
  if (files.empty()) return true;
  {
    std::lock_guard lock(mutex_);
    startWriter();
    const std::uint64_t number = nextUnit_++;
    for (const auto& [name, content] : files) {
      pending_[name] = number;
      known_[name] = content;
      unreadable_.erase(name);
    }
    queue_.push_back({number, std::move(files)});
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

void Documents::injectFaults(DiskFaults faults) {
  flush();
  std::lock_guard lock(mutex_);
  disk_.injectFaults(std::move(faults));
}

void Documents::writerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return !queue_.empty() || stopping_; });
    if (queue_.empty()) return;
    Queued q = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    const std::vector<std::string> written = apply(q);
    lock.lock();
    // A value that is not in its file stays readable for the rest of the run.
    for (const auto& name : written) {
      const auto it = pending_.find(name);
      if (it != pending_.end() && it->second <= q.number) pending_.erase(it);
    }
    doneUnit_ = q.number;
    changed_.notify_all();
  }
}

std::vector<std::string> Documents::apply(const Queued& q) {
  {
    std::lock_guard lock(mutex_);
    if (claim_ == FolderLock::State::InUse) return {};
  }
  if (journalUnread_) return {};
  if (q.number == 1) {
    if (badJournal_) setAsideJournal();
    disk_.removeTemporaries();
  }
  // Every value still off the disk goes with this unit: no write may carry part of an earlier one.
  for (const auto& w : q.unit) overlay(offDisk_, w);
  if (offDisk_.empty()) return {};
  if (const std::string e = disk_.makeFolder(); !e.empty()) {
    fail(notWritten(offDisk_.front().name, e));
    return {};
  }
  {
    std::lock_guard lock(mutex_);
    if (claimFolder(false) == FolderLock::State::InUse) return {};
  }
  // The first unit is the journal a crash left: it stands on disk already.
  if ((offDisk_.size() > 1 || journalOnDisk_) && q.number != 1 && !writeJournal(offDisk_)) return {};
  const std::vector<std::string> written = writeValues();
  // Until its removal is synced the journal may come back after a power cut: later units keep writing
  // journals of their own over it.
  if (offDisk_.empty() && journalOnDisk_) {
    if (const std::string e = disk_.remove(documentsJournal::kFileName); !e.empty())
      fail("the journal in " + inQuotes(folder_) + " could not be removed: " + e);
    else if (synced())
      journalOnDisk_ = false;
  }
  if (offDisk_.empty() && !journalOnDisk_) failing_ = false;
  return written;
}

std::vector<std::string> Documents::writeValues() {
  const DocumentUnit unit = std::exchange(offDisk_, {});
  std::vector<bool> ready(unit.size(), false);
  for (std::size_t i = 0; i < unit.size(); ++i) {
    const std::string e = disk_.writeTemporary(unit[i].name, unit[i].content);
    ready[i] = e.empty();
    if (!ready[i]) fail(notWritten(unit[i].name, e));
  }
  std::vector<std::string> written;
  for (std::size_t i = 0; i < unit.size(); ++i) {
    if (ready[i]) {
      const std::string e = disk_.renameTemporary(unit[i].name);
      if (e.empty()) {
        written.push_back(unit[i].name);
        continue;
      }
      fail(notWritten(unit[i].name, e));
    }
    offDisk_.push_back(unit[i]);
  }
  // Renames that may not last are not on disk yet: the whole unit goes again, and its journal stays.
  if (!written.empty() && !synced()) offDisk_ = unit;
  return written;
}

std::string Documents::notWritten(const std::string& name, const std::string& error) const {
  return "the value " + inQuotes(folder_ / name) + " could not be written: " + error;
}

// Written whole before any value of the unit, over the journal of an earlier unit that may still be
// unfinished: this one holds every value that one left off the disk.
bool Documents::writeJournal(const DocumentUnit& unit) {
  const std::string text = documentsJournal::encode(unit);
  std::string e =
      text.size() > kMaxJournalBytes ? "too large" : disk_.writeTemporary(documentsJournal::kFileName, text);
  if (e.empty()) e = disk_.renameTemporary(documentsJournal::kFileName);
  if (!e.empty()) {
    fail("the journal in " + inQuotes(folder_) + " could not be written: " + e + "; " +
         std::to_string(unit.size()) + " values are kept in memory");
    return false;
  }
  journalOnDisk_ = true;
  // No value of the unit may reach its file before the journal that can finish it lasts.
  return synced();
}

// A damaged journal is no unit: applied, it could write values that no unit stored.
void Documents::setAsideJournal() {
  const std::string e = disk_.rename(documentsJournal::kFileName, documentsJournal::kSetAsideName);
  if (e.empty()) synced();
  std::lock_guard lock(mutex_);
  errors_.push_back("the journal in " + inQuotes(folder_) + " is no whole unit; it is " +
                    (e.empty() ? "set aside as \"" + std::string(documentsJournal::kSetAsideName) + "\", unapplied"
                               : "not applied and could not be set aside: " + e));
}

bool Documents::synced() {
  const std::string e = disk_.syncFolder();
  if (!e.empty()) fail("the folder " + inQuotes(folder_) + " could not be synced: " + e);
  return e.empty();
}

void Documents::fail(const std::string& error) {
  if (failing_) return;
  failing_ = true;
  std::lock_guard lock(mutex_);
  errors_.push_back(error + "; the game goes on with the values in memory");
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
