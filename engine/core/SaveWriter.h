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
#include <string>
#include <vector>

namespace engine {

class SaveWriter {
 public:
  // What became of one staged file at its commit: written, or why not.
  using Outcome = std::function<void(bool written, const std::string& error)>;
  // Runs after a commit that wrote anything, with the files written in the order first staged.
  using CommitListener = std::function<void(const std::vector<std::filesystem::path>& written)>;

  SaveWriter() = default;
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // The file's whole new content; replaces what was staged for it earlier in the frame.
  void stage(const std::filesystem::path& file, std::string bytes, Outcome outcome = {});
  // The same, with the content made at commit time, so many changes in one frame cost one
  // rendering of the file. render must stay callable until the commit (capture by value).
  void stageRendered(const std::filesystem::path& file, std::function<std::string()> render,
                     Outcome outcome = {});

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
    Outcome outcome;
  };
  Entry& entryFor(const std::filesystem::path& file);

  std::vector<Entry> staged_;
  std::vector<std::pair<int, CommitListener>> listeners_;
  int nextListener_ = 1;
};

}  // namespace engine
