/*
 * Collects new file contents in staged_ and writes them in one pass when commit() runs. Both
 * staging calls share one entry per normalised path, and the later call replaces content and
 * outcome alike, so an outcome replaced before the commit is never called.
 */
#include "engine/core/SaveWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "engine/core/AtomicFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Earlier versions wrote through "<file>.tmp"; a crash could leave one behind, and nothing else
// ever removes it once that file is written the new way.
void removeFixedNameLeftover(const fs::path& file) {
  fs::path old = file;
  old += ".tmp";
  struct stat st {};
  // lstat does not follow links, so a link or folder at the old name stays.
  if (::lstat(old.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(old.c_str());
}

}  // namespace

SaveWriter::Entry& SaveWriter::entryFor(const fs::path& file) {
  // Makes "a/./b" and "a/b" one entry; this works on the text alone and does not resolve links.
  const fs::path key = file.lexically_normal();
  for (auto& e : staged_)
    if (e.file == key) return e;
  // The returned reference points into the vector, so the caller must finish with it before
  // another entry is added.
  staged_.push_back(Entry{key, {}, {}, {}});
  return staged_.back();
}

void SaveWriter::stage(const fs::path& file, std::string bytes, Outcome outcome) {
  Entry& e = entryFor(file);
  e.bytes = std::move(bytes);
  e.render = nullptr;
  e.outcome = std::move(outcome);
}

void SaveWriter::stageRendered(const fs::path& file, std::function<std::string()> render, Outcome outcome) {
  Entry& e = entryFor(file);
  e.bytes.clear();
  e.render = std::move(render);
  e.outcome = std::move(outcome);
}

const std::string* SaveWriter::pending(const fs::path& file) {
  const fs::path key = file.lexically_normal();
  for (auto& e : staged_) {
    if (e.file != key) continue;
    // Rendered once and kept: commit() then writes the very bytes this reader saw, unless the file
    // is staged again. The returned pointer holds only until the next staging or commit.
    if (e.render) {
      e.bytes = e.render();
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
  // Emptying staged_ before any callback runs keeps the loop's entries steady while an outcome
  // stages more.
  batch.swap(staged_);
  for (auto& e : batch) {
    if (e.render) e.bytes = e.render();
    std::string error;
    const bool ok = writeFileAtomically(e.file, e.bytes, error);
    if (ok) {
      removeFixedNameLeftover(e.file);
      written.push_back(e.file);
    }
    // Called for failures too, with the reason in error; one failed file does not stop the rest.
    if (e.outcome) e.outcome(ok, error);
  }
  if (!written.empty()) {
    const auto listeners = listeners_;  // a listener may add or remove listeners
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
