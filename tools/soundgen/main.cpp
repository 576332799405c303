// soundgen: makes the game's sound effects from code and writes them as WAV files.
//
//   soundgen DIR           write every clip into DIR
//   soundgen --check DIR   regenerate in memory; fail unless every file in DIR is well formed
//                          and byte-identical to what this tool makes
//   soundgen --info DIR    print duration, peak and loudness of every WAV file in DIR
//
// The clips are described in base/GameSounds.cpp and made by engine/audio/ClipSynth: integer
// fixed-point arithmetic, so the bytes do not depend on the compiler, its flags (fused
// multiply-add, fast math) or the maths library: the committed files can be checked on any machine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/GameSounds.h"
#include "engine/audio/ClipSynth.h"

namespace {

using Samples = engine::synth::Samples;
using Bytes = std::vector<unsigned char>;

constexpr int kRate = engine::synth::kRate;
constexpr int kPeak = engine::synth::kPeak;
// Multiplying before dividing keeps the whole-number result exact. At 44100 samples a second the
// limits are 3528 and 52920 samples, whereas 12 / 10 taken first would give 1.
constexpr int kMinSamples = kRate * 8 / 100;  // 0.08 s
constexpr int kMaxSamples = kRate * 12 / 10;  // 1.2 s

struct Clip {
  std::string name;
  Samples samples;
};

// Clips keep the order of gameSoundNames(), and each name later becomes a file name.
std::vector<Clip> makeClips() {
  std::vector<Clip> clips;
  for (const std::string& name : gameSoundNames()) clips.push_back({name, makeGameSoundSamples(name)});
  return clips;
}

// What every clip promises the game; empty when it holds.
std::string clipProblem(const Samples& s) {
  // The length comes first, so an empty clip is refused before front() and back() are read.
  if (static_cast<int>(s.size()) < kMinSamples || static_cast<int>(s.size()) > kMaxSamples)
    return "length " + std::to_string(s.size()) + " samples is outside 0.08-1.2 s";
  int peak = 0;
  // Widening to int matters for -32768, whose absolute value does not fit in 16 bits.
  for (std::int16_t v : s) peak = std::max(peak, std::abs(int{v}));
  // The peak must be hit exactly, so a clip that is too quiet fails just as one that is too loud.
  if (peak != kPeak) return "peak " + std::to_string(peak) + " is not " + std::to_string(kPeak);
  if (s.front() != 0 || s.back() != 0) return "does not start and end on silence";
  return {};
}

// ---- WAV --------------------------------------------------------------------------------------

void put16(Bytes& b, std::uint32_t v) {
  // The low byte goes first whatever the host's own byte order, so 0x1234 is stored as 34 12.
  b.push_back(static_cast<unsigned char>(v & 0xFFu));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xFFu));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFFu);
  put16(b, v >> 16);
}
void putTag(Bytes& b, std::string_view tag) { b.insert(b.end(), tag.begin(), tag.end()); }

// The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 to open the data
// chunk. The data size is a multiple of two, so no padding byte is needed.
Bytes encodeWav(const Samples& s) {
  const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
  Bytes b;
  b.reserve(44 + dataBytes);
  putTag(b, "RIFF");
  // The RIFF size leaves out the first eight bytes of the file. With 100 samples it is 36 + 200 =
  // 236, and the file has 244 bytes.
  put32(b, 36 + dataBytes);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, kRate);
  put32(b, kRate * 2);  // bytes per second
  put16(b, 2);          // bytes per frame
  put16(b, 16);         // bits per sample
  putTag(b, "data");
  put32(b, dataBytes);
  for (std::int16_t v : s) put16(b, static_cast<std::uint16_t>(v));
  return b;
}

// Neither reader checks bounds, so the caller must know that two or four bytes are present at that
// position.
std::uint32_t get16(const Bytes& b, std::size_t at) { return b[at] | (std::uint32_t{b[at + 1]} << 8); }
std::uint32_t get32(const Bytes& b, std::size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }
bool tagAt(const Bytes& b, std::size_t at, std::string_view tag) {
  return b.size() >= at + 4 &&
         std::equal(tag.begin(), tag.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

// Reads a 16-bit mono 44.1 kHz PCM file, walking its chunks; an empty string when it is one.
std::string decodeWav(const Bytes& b, Samples& out) {
  if (b.size() < 12 || !tagAt(b, 0, "RIFF") || !tagAt(b, 8, "WAVE")) return "not a RIFF/WAVE file";
  // The size must match exactly, so bytes appended after the last chunk are refused too.
  if (get32(b, 4) != b.size() - 8)
    return "RIFF size " + std::to_string(get32(b, 4)) + " does not match the file";
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = get32(b, at + 4);
    const std::size_t body = at + 8;
    // The loop condition guarantees that body lies within the file, so the subtraction cannot
    // wrap. Comparing this way also avoids adding an arbitrary size from the file to body.
    if (size > b.size() - body) return "chunk at byte " + std::to_string(at) + " runs past the end";
    if (tagAt(b, at, "fmt ")) {
      // The fields read below reach up to byte 15 of the chunk, so a shorter one must be turned
      // away first.
      if (size < 16) return "fmt chunk too short";
      if (get16(b, body) != 1) return "not PCM";
      if (get16(b, body + 2) != 1) return "not mono";
      if (get32(b, body + 4) != kRate)
        return "sample rate " + std::to_string(get32(b, body + 4)) + ", not 44100";
      if (get16(b, body + 14) != 16) return "not 16-bit";
      if (get32(b, body + 8) != kRate * 2 || get16(b, body + 12) != 2)
        return "byte rate or frame size inconsistent";
      haveFormat = true;
    } else if (tagAt(b, at, "data")) {
      // Samples are accepted only once the format is verified, so the order of the chunks matters.
      if (!haveFormat) return "data before fmt";
      if (size % 2) return "odd data size";
      // out is changed only here, after the checks have passed, so a refused file leaves it as it
      // was.
      out.resize(size / 2);
      // The cast brings the sign back, so the stored bytes FE FF become -2.
      for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int16_t>(get16(b, body + 2 * i));
      return {};
    }
    // Chunks start at even offsets, so an odd size is followed by one padding byte. A chunk of 5
    // bytes moves the position on by 6.
    at = body + size + (size & 1u);
  }
  return "no data chunk";
}

bool readFile(const std::filesystem::path& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reaching the end of the file is normal, and only a bad stream counts as failure. An empty file
  // reads successfully and is left for decodeWav to refuse.
  return !in.bad();
}

std::string describe(const Samples& s) {
  int peak = 0;
  double sumSquares = 0;
  for (std::int16_t v : s) {
    peak = std::max(peak, std::abs(int{v}));
    // The sum is kept in double because a single square can reach 2^30, and two of those already
    // overflow a 32-bit int.
    sumSquares += static_cast<double>(v) * v;
  }
  // Levels are relative to 32768, so 16384 gives about -6.02 dB. Silence returns -999, since the
  // logarithm of zero is not finite.
  const auto db = [](double level) { return level > 0 ? 20.0 * std::log10(level / 32768.0) : -999.0; };
  const double rms = s.empty() ? 0.0 : std::sqrt(sumSquares / static_cast<double>(s.size()));
  std::ostringstream text;
  text.setf(std::ios::fixed);
  text.precision(3);
  text << static_cast<double>(s.size()) / kRate << " s  ";
  text.precision(2);
  text << "peak " << peak << " (" << db(peak) << " dBFS)  rms " << db(rms) << " dBFS";
  return text.str();
}

// ---- Modes ------------------------------------------------------------------------------------

int write(const std::filesystem::path& dir, const std::vector<Clip>& clips) {
  std::error_code error;
  // A directory that already exists is not an error, so clips can be written again in place.
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::cerr << "soundgen: cannot create " << dir << ": " << error.message() << "\n";
    return 1;
  }
  for (const Clip& clip : clips) {
    const Bytes bytes = encodeWav(clip.samples);
    const auto path = dir / (clip.name + ".wav");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a write that fails only then still shows in
    // the stream's state. A failure ends the run, and files written earlier stay.
    out.close();
    if (!out) {
      std::cerr << "soundgen: cannot write " << path << "\n";
      return 1;
    }
    std::cout << clip.name << ".wav  " << describe(clip.samples) << "\n";
  }
  return 0;
}

// Each clip is reported at most once, and the run goes on after a failure so that all wrong clips
// are listed. Other files in the directory are not looked at.
int check(const std::filesystem::path& dir, const std::vector<Clip>& clips) {
  int failures = 0;
  for (const Clip& clip : clips) {
    const auto path = dir / (clip.name + ".wav");
    const auto fail = [&](const std::string& why) {
      std::cerr << "soundgen --check: " << path.string() << ": " << why << "\n";
      ++failures;
    };
    Bytes onDisk;
    if (!readFile(path, onDisk)) {
      fail("missing or unreadable");
      continue;
    }
    Samples decoded;
    // The checks go from structure to sound to exact bytes, so the message names the most basic
    // fault first.
    if (const std::string why = decodeWav(onDisk, decoded); !why.empty()) {
      fail("malformed: " + why);
      continue;
    }
    if (const std::string why = clipProblem(decoded); !why.empty()) {
      fail(why);
      continue;
    }
    const Bytes expected = encodeWav(clip.samples);
    if (onDisk != expected) {
      // Both ends are passed, so files of unequal length are handled. If one is the beginning of
      // the other, the reported byte is the shorter length, counted from 0.
      const auto diff = std::mismatch(onDisk.begin(), onDisk.end(), expected.begin(), expected.end());
      fail("differs from the generated clip from byte " + std::to_string(diff.first - onDisk.begin()) +
           " (rerun soundgen to regenerate)");
    }
  }
  if (failures) {
    std::cerr << "soundgen --check: " << failures << " of " << clips.size() << " clips wrong\n";
    return 1;
  }
  std::cout << "soundgen --check: all " << clips.size() << " clips in " << dir.string() << " match\n";
  return 0;
}

int info(const std::filesystem::path& dir) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error))
    if (entry.path().extension() == ".wav") files.push_back(entry.path());
  // A directory that cannot be opened gives an empty loop, so the error is what tells it from one
  // without WAV files.
  if (error) {
    std::cerr << "soundgen --info: cannot list " << dir << ": " << error.message() << "\n";
    return 1;
  }
  // Directory order is unspecified, and sorting makes the listing repeatable.
  std::sort(files.begin(), files.end());
  int bad = 0;
  for (const auto& path : files) {
    Bytes bytes;
    Samples s;
    std::string why = readFile(path, bytes) ? decodeWav(bytes, s) : "unreadable";
    std::cout << path.filename().string() << "  " << bytes.size() << " bytes  ";
    if (why.empty()) {
      std::cout << describe(s) << "\n";
    } else {
      std::cout << "malformed: " << why << "\n";
      // A malformed file is counted and the listing continues, but the exit code becomes 1.
      ++bad;
    }
  }
  return bad ? 1 : 0;
}

int usage() {
  std::cerr << "usage: soundgen DIR | soundgen --check DIR | soundgen --info DIR\n";
  // Wrong usage returns 2, which a caller can tell from the 1 of a failed run.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  // Handled before any clip is made, since it reads only what is on disk.
  if (args.size() == 2 && args[0] == "--info") return info(args[1]);
  const bool checking = args.size() == 2 && args[0] == "--check";
  // A lone argument starting with a dash is refused, so "soundgen --check" without a directory
  // does not write clips into a folder of that name. The size test comes first, so args[0] is not
  // read when there are no arguments.
  if (!checking && (args.size() != 1 || args[0].starts_with("-"))) return usage();

  const std::vector<Clip> clips = makeClips();
  for (const Clip& clip : clips) {
    // All clips are tested before either mode starts, so one bad clip means that no file is
    // written.
    if (const std::string why = clipProblem(clip.samples); !why.empty()) {
      std::cerr << "soundgen: " << clip.name << ": " << why << "\n";
      return 1;
    }
  }
  return checking ? check(args[1], clips) : write(args[0], clips);
}
