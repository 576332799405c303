// Damaged copies of the content font: each is refused before the rasteriser sees it, with the
// reason; by name, the system's copy stands in and one line says why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/gles/Font.h"
#include "platform/gles/FontCheck.h"
#include "platform/gles/FontLookup.h"

namespace {
using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

// The environment variable wins over the folder compiled in under the same name; an empty value
// counts as unset.
fs::path contentFont() {
  const char* env = std::getenv("HC_CONTENT_DIR");
  return fs::path(env && *env ? env : HC_CONTENT_DIR) / "Fonts" / "DejaVuSans-Bold.ttf";
}

Bytes original() {
  std::ifstream in(contentFont(), std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Font files store numbers with the high byte first, so bytes 01 02 read as 258 on any machine.
// These helpers do not check bounds; the caller must pass an offset inside the data.
unsigned get16(const Bytes& b, std::size_t at) { return static_cast<unsigned>(b[at] << 8 | b[at + 1]); }
std::uint32_t get32(const Bytes& b, std::size_t at) { return get16(b, at) << 16 | get16(b, at + 2); }
// Only the low 16 bits of v are kept.
void put16(Bytes& b, std::size_t at, unsigned v) {
  b[at] = static_cast<unsigned char>(v >> 8);
  b[at + 1] = static_cast<unsigned char>(v);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  put16(b, at, v >> 16);
  put16(b, at + 2, v & 0xffff);
}

// The directory record of a table.
std::size_t record(const Bytes& b, const char* tag) {
  // The table count is at byte 4. The records start at byte 12 and take 16 bytes each: tag,
  // checksum, offset, length. The third one is therefore at 12 + 32 = 44.
  for (unsigned i = 0; i < get16(b, 4); ++i) {
    const std::size_t r = 12 + 16 * i;
    if (std::string(reinterpret_cast<const char*>(&b[r]), 4) == tag) return r;
  }
  // Marks the test as failed but carries on, so callers still get an offset, 0.
  ADD_FAILURE() << "the content font has no " << tag;
  return 0;
}
std::size_t offsetOf(const Bytes& b, const char* tag) { return get32(b, record(b, tag) + 8); }

// Moves only the table's offset, to 64 bytes beyond the last byte; its length and its data stay as
// they were.
void pastTheEnd(Bytes& b, const char* tag) {
  put32(b, record(b, tag) + 8, static_cast<std::uint32_t>(b.size() + 64));
}

// The first composite glyph (its loca slot, long offsets as in the content font).
std::size_t firstComposite(const Bytes& b) {
  const std::size_t loca = offsetOf(b, "loca"), glyf = offsetOf(b, "glyf");
  // The glyph count follows the 4-byte version in maxp.
  const unsigned glyphs = get16(b, offsetOf(b, "maxp") + 4);
  for (unsigned g = 0; g < glyphs; ++g) {
    // A glyph's data runs from its own loca entry to the next one, both counted from the start of
    // glyf, so loca holds one entry more than there are glyphs. Equal entries mean an empty glyph
    // with no header to read.
    const std::uint32_t at = get32(b, loca + 4 * g), next = get32(b, loca + 4 * g + 4);
    // The header starts with the contour count, which is negative for a composite. The cast
    // restores the sign that get16 drops.
    if (next > at && static_cast<std::int16_t>(get16(b, glyf + at)) < 0) return glyf + at;
  }
  ADD_FAILURE() << "no composite glyph";
  return 0;
}

// One way to spoil a font: the name shown when a check fails, and a function that edits the bytes
// in place.
struct Damage {
  const char* name;
  std::function<void(Bytes&)> apply;
};

// Each function expects an intact font, because the helpers find their way through its directory
// and tables. Apply one to a fresh copy, never to bytes already damaged.
const std::vector<Damage>& damages() {
  static const std::vector<Damage> list = {
      {"truncated_to_16_bytes", [](Bytes& b) { b.resize(16); }},
      {"truncated_to_4096_bytes", [](Bytes& b) { b.resize(4096); }},
      {"truncated_to_half", [](Bytes& b) { b.resize(b.size() / 2); }},
      {"cmap_past_the_end", [](Bytes& b) { pastTheEnd(b, "cmap"); }},
      {"loca_past_the_end", [](Bytes& b) { pastTheEnd(b, "loca"); }},
      {"hmtx_past_the_end", [](Bytes& b) { pastTheEnd(b, "hmtx"); }},
      {"hhea_past_the_end", [](Bytes& b) { pastTheEnd(b, "hhea"); }},
      {"maxp_past_the_end", [](Bytes& b) { pastTheEnd(b, "maxp"); }},
      {"glyf_past_the_end", [](Bytes& b) { pastTheEnd(b, "glyf"); }},
      {"GPOS_past_the_end", [](Bytes& b) { pastTheEnd(b, "GPOS"); }},
      {"cmap_longer_than_the_file", [](Bytes& b) { put32(b, record(b, "cmap") + 12, 0xfffffff0u); }},
      {"table_count_past_the_end", [](Bytes& b) { put16(b, 4, 0xffff); }},
      {"loca_entry_past_glyf", [](Bytes& b) { put32(b, offsetOf(b, "loca") + 4 * 36, 0x7ffffff0u); }},
      {"loca_going_backwards", [](Bytes& b) { put32(b, offsetOf(b, "loca") + 4 * 36, 0); }},
      {"more_glyphs_than_loca_and_hmtx_hold", [](Bytes& b) { put16(b, offsetOf(b, "maxp") + 4, 0xffff); }},
      {"no_horizontal_metrics", [](Bytes& b) { put16(b, offsetOf(b, "hhea") + 34, 0); }},
      {"cmap_subtable_past_cmap",
       [](Bytes& b) {
         const std::size_t cmap = offsetOf(b, "cmap");
         // The cmap records start at byte 4 and take 8 bytes each, with the subtable's offset in
         // the last four. All of them are moved, so no usable subtable is left to fall back on.
         for (unsigned i = 0; i < get16(b, cmap + 2); ++i) put32(b, cmap + 4 + 8 * i + 4, 0x00fffff0u);
       }},
      {"cmap_search_header_damaged",
       [](Bytes& b) {
         const std::size_t cmap = offsetOf(b, "cmap");
         for (unsigned i = 0; i < get16(b, cmap + 2); ++i) {
           // Subtable offsets count from the start of cmap, not of the file.
           const std::size_t sub = cmap + get32(b, cmap + 4 + 8 * i + 4);
           // Only format 4 subtables are touched, since byte 12 means something else in the other
           // formats.
           if (get16(b, sub) == 4) put16(b, sub + 12, 0xfffe);  // rangeShift
         }
       }},
      {"composite_glyph_holding_itself",
       [](Bytes& b) {
         const std::size_t at = firstComposite(b), loca = offsetOf(b, "loca"), glyf = offsetOf(b, "glyf");
         // Searches loca for the first glyph number whose entry leads to this address. The search
         // ends because firstComposite took the address from loca.
         unsigned self = 0;
         while (glyf + get32(b, loca + 4 * self) != at) ++self;
         // The glyph header is 10 bytes and the first component's flags take 2, so the number of
         // the glyph it refers to is at byte 12.
         put16(b, at + 12, self);
       }},
      {"composite_naming_a_missing_glyph", [](Bytes& b) { put16(b, firstComposite(b) + 12, 0xfff0); }},
      {"units_per_em_zero", [](Bytes& b) { put16(b, offsetOf(b, "head") + 18, 0); }},
  };
  return list;
}

TEST(FontCheck, TheContentFontPasses) {
  const auto check = render::checkFont(original());
  EXPECT_TRUE(check.ok) << check.why;
}

TEST(FontCheck, DamagedCopiesAreRefusedWithTheReason) {
  const Bytes good = original();
  for (const auto& d : damages()) {
    Bytes bytes = good;
    d.apply(bytes);
    render::Font font;
    EXPECT_FALSE(font.load(bytes)) << d.name;
    EXPECT_FALSE(font.loaded()) << d.name;
    EXPECT_FALSE(font.error().empty()) << d.name;
    // Nothing is drawn with it, and asking does not reach the rasteriser.
    EXPECT_FALSE(font.glyph(U'A').drawn) << d.name;
  }
}

TEST(FontCheck, ADamagedContentFontGivesWayToTheSystemCopyWithOneLine) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("hc-font-check-" + std::to_string(::getpid()));
  fs::create_directories(dir / "Fonts");
  // The second candidate is the system's copy. Whether it is installed depends on the machine, so
  // the expectation is worked out here, not fixed.
  const bool systemCopy = fs::exists(render::fontCandidates(dir, "DejaVuSans-Bold")[1]);
  for (const auto& d : damages()) {
    Bytes bytes = original();
    d.apply(bytes);
    // Replaces the previous row's file. The temporary stream closes at the end of the statement,
    // so the loader below finds all the bytes written.
    std::ofstream(dir / "Fonts" / "DejaVuSans-Bold.ttf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    engine::Log::clear();
    const auto font = render::loadFontByName(dir, "DejaVuSans-Bold");
    std::vector<std::string> lines;
    // Draining also empties the log; Info lines do not count towards the one line allowed.
    for (const auto& l : engine::Log::drain())
      if (l.level != engine::LogLevel::Info) lines.push_back(l.text);
    ASSERT_EQ(lines.size(), 1u) << d.name;
    EXPECT_NE(lines[0].find("refused"), std::string::npos) << d.name << ": " << lines[0];
    EXPECT_EQ(font != nullptr, systemCopy) << d.name;
    if (font) {
      EXPECT_TRUE(font->glyph(U'A').drawn) << d.name;
    }
  }
  fs::remove_all(dir);
}

// Every byte of the table directory and of the first bytes of the tables read is flipped, one
// at a time. The offset or length of a table the rasteriser reads, pushed past the file, is
// always refused; whatever else
// the check lets through draws within the atlas (and, in the sanitizer build, reads nothing
// outside the file).
TEST(FontCheck, FlippedBytesAreRefusedOrDrawSafely) {
  const Bytes good = original();
  const unsigned tables = get16(good, 4);
  std::vector<std::size_t> spots;
  // The 12-byte header and all directory records, byte by byte.
  for (std::size_t i = 0; i < 12 + 16 * tables; ++i) spots.push_back(i);
  for (const char* tag : {"cmap", "head", "hhea", "maxp", "loca", "glyf", "GPOS"})
    for (std::size_t i = 0; i < 16; ++i) spots.push_back(offsetOf(good, tag) + i);
  int loaded = 0;
  for (std::size_t at : spots) {
    Bytes bytes = good;
    // Inverts all eight bits, so the byte is sure to change: 00 becomes ff.
    bytes[at] ^= 0xff;
    render::Font font;
    const bool ok = font.load(bytes);
    const bool directory = at >= 12 && at < 12 + 16 * tables;
    // Position inside the 16-byte record: byte 52 gives (52 - 12) % 16 = 8, the first byte of the
    // third record's offset.
    const std::size_t field = directory ? (at - 12) % 16 : 0;
    // The tag is taken from the intact font, because the flip may have hit the tag itself.
    const std::string tag = directory ? std::string(reinterpret_cast<const char*>(&good[at - field]), 4) : "";
    const bool read = tag == "cmap" || tag == "head" || tag == "hhea" || tag == "hmtx" || tag == "maxp" ||
                      tag == "loca" || tag == "glyf" || tag == "GPOS";
    // Bytes 8 and 12 are the high bytes of offset and length. A 00 there becomes ff, which makes
    // the value at least 4278190080. Flips in the lower bytes may still land inside the file, so
    // nothing is demanded of them.
    if (read && (field == 8 || field == 12)) {
      EXPECT_FALSE(ok) << "the high byte of a table's " << (field == 8 ? "offset" : "length") << " at " << at;
    }
    if (!ok) continue;
    ++loaded;
    // A letter and a star symbol, so the glyph lookup is tried at a low and at a high code.
    for (char32_t c : {U'A', U'\u2605'}) {
      const render::Glyph& g = font.glyph(c);
      EXPECT_TRUE(std::isfinite(g.advance)) << at;
      if (g.drawn) {
        EXPECT_GE(g.uvMin.x, 0.f) << at;
        EXPECT_LE(g.uvMax.x, 1.f) << at;
        EXPECT_LE(g.uvMax.y, 1.f) << at;
      }
    }
    (void)font.kerning(U'A', U'V');
  }
  // Without this the drawing checks could pass by never running, if every flip were refused.
  EXPECT_GT(loaded, 0) << "some flips (checksums, unread fields) leave a usable font";
}

}  // namespace
