// Any text as a wall's share code, as a link or a paste hands it over. The decoder must either
// refuse it with a reason, or give a wall that is whole (no overlaps, the start free, inside the
// solver's limits) and whose own code opens it again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "puzzle/WallCode.h"

namespace {
void check(const std::string& text) {
  const puzzle::DecodedWall d = puzzle::decodeWall(text);
  if (!d.wall) {
    if (d.error.empty()) std::abort();  // a refusal always says why
    return;
  }
  if (!d.error.empty() || !puzzle::draftProblem(*d.wall).empty()) std::abort();
  if (!d.wall->layout().fitsSolver()) std::abort();
  const puzzle::DecodedWall again = puzzle::decodeWall(puzzle::encodeWall(*d.wall));
  if (!again.wall) std::abort();
  puzzle::WallDraft sorted = *d.wall;
  sorted.sortPieces();
  if (!(*again.wall == sorted)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check(std::string(reinterpret_cast<const char*>(data), size));
  // The same bytes as a code's body with a checksum that holds, to reach what comes after it.
  check(puzzle::codeOfBytes(std::vector<std::uint8_t>(data, data + size)));
  return 0;
}
