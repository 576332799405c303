/*
 * Collects the files to be saved, one entry per path, and writes them together in commit(). Plain
 * and rendered entries go straight to an atomic replace; merged ones first read the disk under the
 * folder's lock. The stamps in seen_ tie merging and catching up together: a version this writer
 * merged or read is not taken for another copy's work. Paths are normalised before they serve as
 * keys, so two spellings of one path share an entry.
 */
#include "engine/core/SaveWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "engine/core/AtomicFile.h"
#include "engine/core/BoundedRead.h"
#include "engine/core/SaveLock.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Earlier versions wrote through "<file>.tmp"; a crash could leave one behind, and nothing else
// ever removes it once that file is written the new way.
void removeFixedNameLeftover(const fs::path& file) {
  fs::path old = file;
  old += ".tmp";
  struct stat st {};
  // lstat looks at the name itself, so a symbolic link or folder there is left alone.
  if (::lstat(old.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(old.c_str());
}

bool stampOf(const fs::path& file, FileStamp& stamp) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return false;
  stamp = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
           static_cast<unsigned long long>(st.st_size),
           static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec};
  return true;
}

// A null seen skips the version check, so whatever can be read counts as new.
bool readStamped(const fs::path& file, FileStamp* seen, std::string& bytes) {
  // Stamped before the read: if the file is replaced in between, the older stamp is remembered and
  // the next look reads it again.
  FileStamp now;
  if (!stampOf(file, now) || (seen && now == *seen)) return false;
  std::string error;
  if (readBoundedRegularFile(file, kSaveFileLimit, bytes, error) != FileRead::Ok) return false;
  // Updated only after a good read, so an unreadable file is tried again next time.
  if (seen) *seen = now;
  return true;
}

bool mergeAndWrite(const fs::path& file, const SaveWriter::Merge& merge, FileStamp* seen,
                   std::string& error) {
  // Held until the function returns, so that the read, the merge and the replace form one turn
  // among the copies.
  const SaveLock lock(file.parent_path());
  std::string disk;
  const bool newer = readStamped(file, seen, disk);
  if (!writeFileAtomically(file, merge(newer ? &disk : nullptr), error)) return false;
  if (seen) stampOf(file, *seen);  // still under the lock: this is the version just written
  return true;
}

}  // namespace

bool writeMerged(const fs::path& file, const SaveWriter::Merge& merge, std::string& error) {
  return mergeAndWrite(file, merge, nullptr, error);
}

// The reference points into staged_ and lasts only until another entry is added or the list is
// swapped out. Staging a file again keeps its first place in the order.
SaveWriter::Entry& SaveWriter::entryFor(const fs::path& file) {
  const fs::path key = file.lexically_normal();
  for (auto& e : staged_)
    if (e.file == key) return e;
  staged_.push_back(Entry{key, {}, {}, {}, {}});
  return staged_.back();
}

void SaveWriter::stage(const fs::path& file, std::string bytes, Outcome outcome) {
  Entry& e = entryFor(file);
  e.bytes = std::move(bytes);
  // Clearing the other two sources makes the latest staging call decide how the content is made.
  e.render = nullptr;
  e.merge = nullptr;
  e.outcome = std::move(outcome);
}

void SaveWriter::stageRendered(const fs::path& file, std::function<std::string()> render, Outcome outcome) {
  Entry& e = entryFor(file);
  e.bytes.clear();
  e.render = std::move(render);
  e.merge = nullptr;
  e.outcome = std::move(outcome);
}

void SaveWriter::stageMerged(const fs::path& file, Merge merge, Outcome outcome) {
  Entry& e = entryFor(file);
  e.bytes.clear();
  e.render = nullptr;
  e.merge = std::move(merge);
  e.outcome = std::move(outcome);
}

bool SaveWriter::readNewer(const fs::path& file, std::string& bytes) {
  return readStamped(file, &seen_[file.lexically_normal()], bytes);
}

void SaveWriter::addCatchUp(const fs::path& file, CatchUp catchUp) {
  catchUps_.emplace_back(file.lexically_normal(), std::move(catchUp));
}

void SaveWriter::catchUp() {
  const auto catchUps = catchUps_;  // one may add another
  for (const auto& [file, take] : catchUps) {
    std::string bytes;
    if (readNewer(file, bytes)) take(bytes);
  }
}

const std::string* SaveWriter::pending(const fs::path& file) {
  const fs::path key = file.lexically_normal();
  for (auto& e : staged_) {
    if (e.file != key) continue;
    if (e.merge) {
      // merge stays set, so commit() calls it again with the disk's content.
      e.bytes = e.merge(nullptr);  // what this copy holds; the disk joins in at the commit
      return &e.bytes;
    }
    if (e.render) {
      e.bytes = e.render();
      // Dropped once rendered, so commit() writes these same bytes instead of rendering twice.
      e.render = nullptr;
    }
    return &e.bytes;
  }
  return nullptr;
}

std::vector<fs::path> SaveWriter::commit() {
  std::vector<fs::path> written;
  if (staged_.empty()) return written;
  std::vector<Entry> batch;
  // Emptied before any callback runs, so an outcome that stages a file adds to the new list and
  // not to the one being walked.
  batch.swap(staged_);
  for (auto& e : batch) {
    if (e.render) e.bytes = e.render();
    std::string error;
    const bool ok = e.merge ? mergeAndWrite(e.file, e.merge, &seen_[e.file], error)
                            : writeFileAtomically(e.file, e.bytes, error);
    if (ok) {
      // Done only after a successful write, so a failed one leaves the old leftover in place.
      removeFixedNameLeftover(e.file);
      written.push_back(e.file);
    }
    if (e.outcome) e.outcome(ok, error);
  }
  if (!written.empty()) {
    const auto listeners = listeners_;  // a listener may add or remove listeners
    // Walking the copy means a listener removed during this round is still called once more.
    for (const auto& [id, fn] : listeners) fn(written);
  }
  return written;
}

int SaveWriter::addCommitListener(CommitListener listener) {
  const int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void SaveWriter::removeCommitListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [id](const auto& entry) { return entry.first == id; }),
                   listeners_.end());
}

}  // namespace engine
