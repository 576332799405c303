#pragma once
// The one writer of every file the game saves (preferences, the kit's storage, and whatever
// else keeps state in the data folder). Stores stage the whole new content of their file; the
// engine commits at the end of each frame, one atomic replace per changed file however many
// changes the frame made, so finishing a level costs one write and one sync of the preference
// file. Every write reaches the disk by the end of the frame it was made in; the engine also
// commits before a scene load and before it ends.
//
// Stores keep their values in memory, so their reads see a change at once; a reader of the file
// itself asks pending() first. A failed write is dropped, not retried each frame: the store
// still holds its values and stages the whole file again with its next change.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// Which version of a file is on disk: every atomic replace makes a new one.
struct FileStamp {
  unsigned long long device = 0, inode = 0, size = 0;
  long long modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

class SaveWriter {
 public:
  // What became of one staged file at its commit: written, or why not.
  using Outcome = std::function<void(bool written, const std::string& error)>;
  // Runs after a commit that wrote anything, with the files written in the order first staged.
  using CommitListener = std::function<void(const std::vector<std::filesystem::path>& written)>;
  // Makes the bytes of a file that other copies of the game may write too. onDisk is the file
  // as another copy left it, or null when it holds nothing this writer has not seen (missing,
  // unreadable, or the version last written or read here).
  using Merge = std::function<std::string(const std::string* onDisk)>;
  // Takes in the file as another copy left it.
  using CatchUp = std::function<void(const std::string& onDisk)>;

  SaveWriter() = default;
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // The file's whole new content; replaces what was staged for it earlier in the frame.
  void stage(const std::filesystem::path& file, std::string bytes, Outcome outcome = {});
  // The same, with the content made at commit time, so many changes in one frame cost one
  // rendering of the file. render must stay callable until the commit (capture by value).
  void stageRendered(const std::filesystem::path& file, std::function<std::string()> render,
                     Outcome outcome = {});

  // For progress that only ever rises (a level, stars, saved walls): at the commit, under the
  // folder's save lock, what is on disk is read and handed to merge, which returns the bytes to
  // write, so no copy writes back less than another copy saved. merge must stay callable until
  // the commit and may be called more than once.
  void stageMerged(const std::filesystem::path& file, Merge merge, Outcome outcome = {});
  // Before each scene load (catchUp()), a file another copy changed since this writer last saw
  // it is read and handed to catchUp, so the newer progress is played from then on.
  void addCatchUp(const std::filesystem::path& file, CatchUp catchUp);
  void catchUp();

  // The content staged for file and not yet committed, or null.
  const std::string* pending(const std::filesystem::path& file);
  bool hasPending() const { return !staged_.empty(); }

  // Writes every staged file (an atomic replace each), reports each outcome, then tells the
  // listeners. Returns the files written. Staging from an outcome or listener goes into the
  // next commit.
  std::vector<std::filesystem::path> commit();

  int addCommitListener(CommitListener listener);
  void removeCommitListener(int id);

 private:
  struct Entry {
    std::filesystem::path file;
    std::string bytes;
    std::function<std::string()> render;  // when set, bytes are made from it
    Merge merge;                          // when set, bytes are made from it and the disk
    Outcome outcome;
  };
  Entry& entryFor(const std::filesystem::path& file);
  // What another copy left in file since it was last seen here, read into bytes; false when
  // nothing new (or nothing readable) is there.
  bool readNewer(const std::filesystem::path& file, std::string& bytes);

  std::vector<Entry> staged_;
  std::map<std::filesystem::path, FileStamp> seen_;  // the version of each file last written or read
  std::vector<std::pair<std::filesystem::path, CatchUp>> catchUps_;
  std::vector<std::pair<int, CommitListener>> listeners_;
  int nextListener_ = 1;
};

// A merged write on its own (no writer): under the folder's save lock, merge gets the file as it
// is on disk (or null) and its bytes replace it atomically. False with a reason in error.
bool writeMerged(const std::filesystem::path& file, const SaveWriter::Merge& merge, std::string& error);

}  // namespace engine
