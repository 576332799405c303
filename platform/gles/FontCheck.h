#pragma once
// The font rasteriser trusts its input: every offset it follows is read without a bound. So a
// font is walked here first, the way the rasteriser will walk it: every table it reads must lie
// inside the file, every glyph's outline inside its slot of `glyf`, and every count and offset
// inside the table holding it. Only TrueType outlines are taken.
#include <cstdint>
#include <string>
#include <vector>

namespace render {

struct FontCheck {
  bool ok = false;
  std::string why;              // what is wrong, when not ok
  std::uint32_t fontStart = 0;  // where the font's own tables start (a collection's first font)
};

FontCheck checkFont(const std::vector<unsigned char>& bytes);

}  // namespace render
