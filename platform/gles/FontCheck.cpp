/*
 * Walks a font's tables in the order they depend on each other and turns the first fault into a
 * refusal with its reason. Fields of a table are read through two bounded layers: Table keeps an
 * offset inside the table, then Bytes keeps it inside the file. Both throw Bad, which checkFont
 * catches. Checker passes results along in its members, so the order of calls matters: the
 * directory is located before a table is looked up, the glyph count is read before metrics and
 * outlines, and the 'loca' offsets are stored before the first outline is walked.
 */
#include "platform/gles/FontCheck.h"

#include <algorithm>
#include <stdexcept>

namespace render {
namespace {
using u64 = std::uint64_t;

// A fault found in the font; caught once, at the top.
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Bytes of the file with reads that never leave it.
struct Bytes {
  const std::vector<unsigned char>& data;
  void need(u64 at, u64 size, const char* what) const {
    // Testing the offset first keeps the subtraction from wrapping, and at + size is never formed,
    // so it cannot overflow. In a 100-byte file, 4 bytes at 98 fail because 4 > 2.
    if (at > data.size() || size > data.size() - at)
      throw Bad(std::string(what) + " lies past the end of the file");
  }
  unsigned u8(u64 at) const {
    need(at, 1, "a field");
    return data[at];
  }
  unsigned u16(u64 at) const {
    need(at, 2, "a field");
    return static_cast<unsigned>(data[at] << 8 | data[at + 1]);
  }
  std::uint32_t u32(u64 at) const {
    need(at, 4, "a field");
    // Widened before the shift: a byte of 128 or more moved up by 24 would not fit a signed int.
    return static_cast<std::uint32_t>(data[at]) << 24 | static_cast<std::uint32_t>(data[at + 1]) << 16 |
           static_cast<std::uint32_t>(data[at + 2]) << 8 | data[at + 3];
  }
};

// One table: reads inside it only.
struct Table {
  // Null marks a table the font does not have; the optional ones are tested with present() before
  // use.
  const Bytes* file = nullptr;
  u64 start = 0, size = 0;
  const char* tag = "";
  bool present() const { return file != nullptr; }
  void need(u64 at, u64 n) const {
    if (at > size || n > size - at) throw Bad(std::string("'") + tag + "' is shorter than what it holds");
  }
  unsigned u8(u64 at) const {
    need(at, 1);
    return file->u8(start + at);
  }
  unsigned u16(u64 at) const {
    need(at, 2);
    return file->u16(start + at);
  }
  std::uint32_t u32(u64 at) const {
    need(at, 4);
    return file->u32(start + at);
  }
};

class Checker {
 public:
  // Only a reference to the bytes is kept, so they must outlive the checker.
  explicit Checker(const std::vector<unsigned char>& data) : file_{data} {}

  std::uint32_t run() {
    const std::uint32_t start = fontStart();
    directory(start);
    const Table head = table("head", true), maxp = table("maxp", true), hhea = table("hhea", true);
    const Table hmtx = table("hmtx", true), cmap = table("cmap", true);
    const Table loca = table("loca", true), glyf = table("glyf", true);
    // Covers both fields read below, at 18 and 50.
    head.need(0, 54);
    const unsigned unitsPerEm = head.u16(18);
    if (unitsPerEm < 16 || unitsPerEm > 16384)
      throw Bad("'head' gives " + std::to_string(unitsPerEm) + " units per em");
    const unsigned locFormat = head.u16(50);
    if (locFormat > 1) throw Bad("'head' names an unknown 'loca' format");
    numGlyphs_ = maxp.u16(4);
    if (numGlyphs_ == 0) throw Bad("'maxp' counts no glyphs");
    metrics(hhea, hmtx);
    glyphs(loca, glyf, locFormat);
    characterMap(cmap);
    // 'kern' is looked at only when there is no 'GPOS', so a damaged 'kern' beside a 'GPOS' does
    // not refuse the font.
    const Table gpos = table("GPOS", false);
    if (gpos.present())
      positioning(gpos);
    else if (const Table kern = table("kern", false); kern.present())
      kerning(kern);
    return start;
  }

 private:
  // Returns 0 for a plain font. For a collection it returns the offset of the first font, which
  // must be TrueType too; the other fonts in it are not looked at.
  std::uint32_t fontStart() {
    file_.need(0, 12, "the header");
    const std::uint32_t tag = file_.u32(0);
    if (tag == 0x00010000 || tag == 0x74727565 /* true */) return 0;
    if (tag == 0x4F54544F /* OTTO */) throw Bad("its outlines are not TrueType");
    if (tag != 0x74746366 /* ttcf */) throw Bad("it is no TrueType font");
    const std::uint32_t version = file_.u32(4);
    if ((version != 0x00010000 && version != 0x00020000) || file_.u32(8) < 1)
      throw Bad("its collection header is damaged");
    const std::uint32_t start = file_.u32(12);
    if (start > 0x7fffffff) throw Bad("its collection points past the end of the file");
    file_.need(start, 12, "the first font of the collection");
    if (file_.u32(start) != 0x00010000 && file_.u32(start) != 0x74727565)
      throw Bad("its outlines are not TrueType");
    return start;
  }

  void directory(std::uint32_t start) {
    start_ = start;
    count_ = file_.u16(u64{start} + 4);
    // This check is what lets table() index the directory records directly, without a bounded read
    // for each tag byte.
    file_.need(u64{start} + 12, u64{count_} * 16, "the table directory");
  }

  // The first directory entry of that tag, as the rasteriser takes it.
  Table table(const char* tag, bool required) {
    for (unsigned i = 0; i < count_; ++i) {
      const u64 rec = u64{start_} + 12 + 16 * u64{i};
      const auto& d = file_.data;
      if (d[rec] != tag[0] || d[rec + 1] != tag[1] || d[rec + 2] != tag[2] || d[rec + 3] != tag[3]) continue;
      Table t{&file_, file_.u32(rec + 8), file_.u32(rec + 12), tag};
      // Table offsets count from the start of the file, even in a collection, so start_ is not
      // added.
      if (t.start == 0 || t.start > d.size() || t.size > d.size() - t.start)
        throw Bad(std::string("'") + tag + "' lies past the end of the file");
      return t;
    }
    if (required) throw Bad(std::string("it has no '") + tag + "' table");
    return Table{};
  }

  void metrics(const Table& hhea, const Table& hmtx) {
    hhea.need(0, 36);
    const unsigned longMetrics = hhea.u16(34);
    if (longMetrics == 0) throw Bad("'hhea' counts no metrics");
    // Glyphs past the long metrics store 2 bytes instead of 4. With 10 glyphs and 4 long metrics,
    // 'hmtx' needs 16 + 12 = 28 bytes.
    const u64 shortOnes = numGlyphs_ > longMetrics ? numGlyphs_ - longMetrics : 0;
    hmtx.need(0, 4 * u64{longMetrics} + 2 * shortOnes);
  }

  void glyphs(const Table& loca, const Table& glyf, unsigned locFormat) {
    const u64 entry = locFormat ? 4 : 2;
    // One entry more than there are glyphs, because glyph g ends where entry g + 1 begins.
    loca.need(0, entry * (u64{numGlyphs_} + 1));
    offsets_.resize(numGlyphs_ + 1u);
    for (unsigned i = 0; i <= numGlyphs_; ++i) {
      const u64 at = entry * i;
      // The short format stores half the offset: an entry of 150 means byte 300.
      const u64 off = locFormat ? loca.u32(at) : u64{loca.u16(at)} * 2;
      if (off > glyf.size) throw Bad("'loca' points past the end of 'glyf'");
      // Offsets that never decrease keep the slot size in outline() from wrapping below zero.
      // Equal neighbours are allowed and mean an empty glyph.
      if (i > 0 && off < offsets_[i - 1]) throw Bad("'loca' goes backwards");
      offsets_[i] = off;
    }
    glyf_ = glyf;
    points_.assign(numGlyphs_, kUnknown);
    for (unsigned g = 0; g < numGlyphs_; ++g) outline(g, 0);
  }

  // Both markers lie far above kMostPoints, so a real point count cannot be mistaken for one.
  static constexpr u64 kUnknown = ~u64{0};
  static constexpr u64 kInProgress = ~u64{0} - 1;
  static constexpr u64 kMostPoints = 1u << 20;  // of one glyph, with all its parts
  static constexpr int kDeepest = 16;           // parts within parts

  // The points of glyph g's outline (what the rasteriser allocates for it), checking it on the way.
  u64 outline(unsigned g, int depth) {
    if (points_[g] == kInProgress) throw Bad("a composite glyph contains itself");
    // A finished glyph is answered from the stored count, so a part shared by many composites is
    // walked once, though its points count at each use.
    if (points_[g] != kUnknown) return points_[g];
    if (depth > kDeepest) throw Bad("composite glyphs nest too deep");
    // Set before the parts are followed: if they lead back to this glyph, the marker is found and
    // the recursion ends with an error.
    points_[g] = kInProgress;
    const u64 at = offsets_[g], size = offsets_[g + 1] - at;
    u64 points = 0;
    if (size > 0) {
      const Table t{glyf_.file, glyf_.start + at, size, "glyf"};
      t.need(0, 10);
      // The sign picks the kind of glyph: 0xFFFF becomes -1 and means a composite, while zero
      // contours leave the count at 0.
      const int contours = static_cast<std::int16_t>(t.u16(0));
      if (contours > 0)
        points = simple(t, static_cast<unsigned>(contours));
      else if (contours < 0)
        points = composite(t, depth);
    }
    if (points > kMostPoints) throw Bad("a glyph has too many points");
    return points_[g] = points;
  }

  static u64 simple(const Table& t, unsigned contours) {
    u64 pos = 10;
    unsigned last = 0;
    for (unsigned c = 0; c < contours; ++c, pos += 2) {
      const unsigned end = t.u16(pos);
      // Strictly rising end points give each contour at least one point and make the final one the
      // highest index, from which the point count follows.
      if (c > 0 && end <= last) throw Bad("a glyph's contours are out of order");
      last = end;
    }
    const u64 n = u64{last} + 1;
    pos += 2 + t.u16(pos);  // the instructions
    std::vector<unsigned char> flags(n);
    for (u64 i = 0; i < n;) {
      const unsigned f = t.u8(pos++);
      // Bit 8 says the next byte holds how many more times the flag applies. The copying stops at
      // n even if the repeat count runs further.
      const u64 repeat = (f & 8) ? t.u8(pos++) : 0;
      for (u64 r = 0; r <= repeat && i < n; ++r) flags[i++] = static_cast<unsigned char>(f);
    }
    u64 coords = 0;
    for (unsigned char f : flags) {
      // A coordinate takes 1 byte when short, none when it repeats the previous value, and 2
      // otherwise. This line sizes x, the next y; a flag of 0x12 gives 1 for x and 2 for y.
      coords += (f & 2) ? 1 : (f & 16) ? 0 : 2;
      coords += (f & 4) ? 1 : (f & 32) ? 0 : 2;
    }
    t.need(pos, coords);
    // A contour that starts off the curve looks at its next point: the last contour needs two.
    const unsigned prev = contours > 1 ? t.u16(10 + 2 * u64{contours - 2}) : 0;
    const u64 lastStart = contours > 1 ? u64{prev} + 1 : 0;
    // With contour ends 3 and 4, the last contour starts at 4 and n is 5, so it has a single
    // point, which must then be on the curve.
    if (lastStart + 1 >= n && !(flags[n - 1] & 1)) throw Bad("a glyph ends on a lone control point");
    return n + 2 * u64{contours};
  }

  // Adds up the points of the parts. Each record takes at least 6 bytes and must fit the slot, so
  // the loop ends even if the "more parts" bit is never cleared.
  u64 composite(const Table& t, int depth) {
    u64 pos = 10, points = 0;
    for (bool more = true; more;) {
      const unsigned flags = t.u16(pos), part = t.u16(pos + 2);
      pos += 4;
      if (!(flags & 2)) throw Bad("a composite glyph places a part by matching points");
      pos += (flags & 1) ? 4 : 2;
      pos += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
      t.need(0, pos);
      if (part >= numGlyphs_) throw Bad("a composite glyph names a glyph the font lacks");
      points += outline(part, depth + 1);
      // Tested after each part, so the sum stays small and a huge glyph is refused early.
      if (points > kMostPoints) throw Bad("a glyph has too many points");
      more = flags & 0x20;
    }
    return points;
  }

  void characterMap(const Table& cmap) {
    const unsigned n = cmap.u16(2);
    cmap.need(4, 8 * u64{n});
    bool any = false;
    for (unsigned i = 0; i < n; ++i) {
      const u64 rec = 4 + 8 * u64{i};
      const unsigned platform = cmap.u16(rec), encoding = cmap.u16(rec + 2);
      // The records the rasteriser may choose (it takes the last of them).
      if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
      any = true;
      const u64 at = cmap.u32(rec + 4);
      // An offset past the end is clamped to give an empty table, whose first read throws;
      // unclamped, the size would wrap to a huge number.
      subtable(Table{cmap.file, cmap.start + std::min(at, cmap.size), cmap.size - std::min(at, cmap.size),
                     "cmap"});
    }
    if (!any) throw Bad("'cmap' has no Unicode map");
  }

  static void subtable(const Table& t) {
    const unsigned format = t.u16(0);
    switch (format) {
      case 0:
        t.need(0, std::max(6u, t.u16(2)));
        return;
      case 6:
        t.need(0, 10 + 2 * u64{t.u16(8)});
        return;
      case 4: {
        const unsigned segX2 = t.u16(6), segs = segX2 / 2;
        if (segs == 0) throw Bad("'cmap' has an empty segment map");
        // A 14-byte header, four arrays of 2 bytes a segment, and 2 bytes of padding after the
        // first array.
        t.need(0, 16 + 8 * u64{segs});
        unsigned power = 1, log = 0;
        while (power * 2 <= segs) power *= 2, ++log;
        // The lookup is a binary search steered by these three: they must be the true ones.
        if (t.u16(8) != 2 * power || t.u16(10) != log || t.u16(12) != segX2 - 2 * power)
          throw Bad("'cmap' has a damaged search header");
        const u64 ends = 14, starts = 16 + 2 * u64{segs}, ranges = 16 + 6 * u64{segs};
        for (unsigned s = 0; s < segs; ++s) {
          const unsigned end = t.u16(ends + 2 * s), start = t.u16(starts + 2 * s);
          const unsigned offset = t.u16(ranges + 2 * s);
          if (offset == 0 || start > end) continue;
          // The offset counts from its own word. With 4 segments, the last word is at 46; an
          // offset of 2 leads to 48, and codes 65 to 90 need 52 bytes there.
          t.need(ranges + 2 * s + offset, 2 * (u64{end} - start + 1));
        }
        return;
      }
      case 12:
      case 13:
        t.need(0, 16 + 12 * u64{t.u32(12)});
        return;
      default:
        throw Bad("'cmap' uses map format " + std::to_string(format) + ", which is not read");
    }
  }

  static void kerning(const Table& kern) {
    if (kern.u16(2) < 1) return;
    // Only the first subtable is considered, and one of another kind is passed over without
    // refusing the font.
    if (kern.u16(8) != 1) return;
    kern.need(0, 18 + 6 * u64{kern.u16(10)});
  }

  // Coverage: the largest index it can answer, or -1 for none.
  static long long coverage(const Table& t, u64 at) {
    const unsigned format = t.u16(at), count = t.u16(at + 2);
    if (format == 1) {
      t.need(at + 4, 2 * u64{count});
      return static_cast<long long>(count) - 1;
    }
    if (format != 2) return -1;
    t.need(at + 4, 6 * u64{count});
    long long most = -1;
    for (unsigned r = 0; r < count; ++r) {
      const u64 rec = at + 4 + 6 * u64{r};
      const unsigned start = t.u16(rec), end = t.u16(rec + 2);
      // A range of glyphs 10 to 14 whose first index is 3 answers up to 7.
      if (end >= start) most = std::max(most, static_cast<long long>(t.u16(rec + 4)) + end - start);
    }
    return most;
  }

  static void classes(const Table& t, u64 at) {
    const unsigned format = t.u16(at);
    if (format == 1) t.need(at + 6, 2 * u64{t.u16(at + 4)});
    if (format == 2) t.need(at + 4, 6 * u64{t.u16(at + 2)});
  }

  static void positioning(const Table& gpos) {
    if (gpos.u16(0) != 1 || gpos.u16(2) != 0) return;  // not read
    const u64 list = gpos.u16(8);
    const unsigned lookups = gpos.u16(list);
    for (unsigned l = 0; l < lookups; ++l) {
      const u64 lookup = list + gpos.u16(list + 2 + 2 * u64{l});
      const unsigned type = gpos.u16(lookup), subtables = gpos.u16(lookup + 4);
      if (type != 2) continue;
      for (unsigned s = 0; s < subtables; ++s) {
        const u64 st = lookup + gpos.u16(lookup + 6 + 2 * u64{s});
        const unsigned format = gpos.u16(st);
        const long long most = coverage(gpos, st + gpos.u16(st + 2));
        if (most < 0) continue;
        if (gpos.u16(st + 4) != 4 || gpos.u16(st + 6) != 0) continue;  // other value formats are not read
        if (format == 1) {
          const unsigned sets = gpos.u16(st + 8);
          // A set's offset and pair count are read before c is compared with sets, so both must
          // lie in the table even for an index beyond the sets.
          for (long long c = 0; c <= most; ++c) {
            const u64 set = st + gpos.u16(st + 10 + 2 * static_cast<u64>(c));
            const unsigned pairs = gpos.u16(set);
            if (c < sets) gpos.need(set + 2, 4 * u64{pairs});
          }
        } else if (format == 2) {
          classes(gpos, st + gpos.u16(st + 8));
          classes(gpos, st + gpos.u16(st + 10));
          // One 2-byte value for each pair of classes: 3 by 5 classes need 30 bytes.
          gpos.need(st + 16, 2 * u64{gpos.u16(st + 12)} * gpos.u16(st + 14));
        }
      }
    }
  }

  Bytes file_;
  std::uint32_t start_ = 0;
  unsigned count_ = 0;
  unsigned numGlyphs_ = 0;
  std::vector<u64> offsets_;
  std::vector<u64> points_;
  Table glyf_;
};
}  // namespace

// Only Bad becomes a refusal; other exceptions, such as running out of memory, pass to the caller.
// On refusal fontStart stays 0.
FontCheck checkFont(const std::vector<unsigned char>& bytes) {
  FontCheck result;
  try {
    result.fontStart = Checker(bytes).run();
    result.ok = true;
  } catch (const Bad& e) {
    result.why = e.what();
  }
  return result;
}

}  // namespace render
