// soundgen: makes the game's sound effects from code and writes them as WAV files.
//
//   soundgen DIR           write every clip into DIR
//   soundgen --check DIR   regenerate in memory; fail unless every file in DIR is well formed
//                          and byte-identical to what this tool makes
//   soundgen --info DIR    print duration, peak and loudness of every WAV file in DIR
//
// All synthesis is integer fixed-point arithmetic, so the bytes do not depend on the compiler,
// its flags (fused multiply-add, fast math) or the maths library: the committed files can be
// checked on any machine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using i64 = std::int64_t;
using Samples = std::vector<std::int16_t>;
using Bytes = std::vector<unsigned char>;

constexpr int kRate = 44100;
constexpr int kFrac = 28;  // signals and coefficients are Q28: 1.0 is 2^28
constexpr i64 kOne = i64{1} << kFrac;
constexpr int kPeak = 23198;                  // -3 dBFS of 32768
constexpr int kMinSamples = kRate * 8 / 100;  // 0.08 s
constexpr int kMaxSamples = kRate * 12 / 10;  // 1.2 s
constexpr int kClipFadeInMs = 1;
constexpr int kClipFadeOutMs = 4;
constexpr int kVoiceReleaseMs = 3;

// Only ever evaluated by the compiler on literals: the double never reaches run time.
consteval i64 fx(double v) { return static_cast<i64>(v * static_cast<double>(kOne)); }

constexpr i64 mul(i64 a, i64 b) { return (a * b) >> kFrac; }
constexpr int samplesFor(int ms) { return ms * kRate / 1000; }
constexpr i64 permille(int p) { return i64{p} * kOne / 1000; }
constexpr i64 hz(int h) { return i64{h} * 100; }  // frequencies are kept in hundredths of a hertz

// Equal-tempered notes, in hundredths of a hertz.
constexpr i64 kC5 = 52325, kE5 = 65926, kG5 = 78399;
constexpr i64 kC6 = 104650, kE6 = 131851, kG6 = 156798;
constexpr i64 kC7 = 209300, kE7 = 263702, kG7 = 313595, kC8 = 418601;

// 3t^2 - 2t^3: starts and ends flat, so fades and glides have no corners.
constexpr i64 smooth(i64 t) {
  t = std::clamp<i64>(t, 0, kOne);
  return mul(mul(t, t), 3 * kOne - 2 * t);
}

// sin(pi/2 * x) for x in [0, 1]: odd series to x^9, error under 1e-6.
i64 quarterSine(i64 x) {
  constexpr i64 c1 = fx(1.5707963267948966), c3 = fx(-0.6459640975062462), c5 = fx(0.07969262624616703),
                c7 = fx(-0.004681754135318687), c9 = fx(0.00016044118478735975);
  const i64 x2 = mul(x, x);
  i64 r = c9;
  r = c7 + mul(r, x2);
  r = c5 + mul(r, x2);
  r = c3 + mul(r, x2);
  r = c1 + mul(r, x2);
  return mul(r, x);
}

// Phase is a full cycle over 2^32.
i64 sine(std::uint32_t phase) {
  const std::uint32_t quadrant = phase >> 30;
  i64 x = static_cast<i64>(phase & 0x3FFFFFFFu) >> 2;
  if (quadrant & 1u) x = kOne - x;
  const i64 s = quarterSine(x);
  return (quadrant & 2u) ? -s : s;
}

// Starts at zero and rising, like the sine, so the two mix without a phase jump.
i64 triangle(std::uint32_t phase) {
  const i64 p = static_cast<i64>(phase >> 4);  // Q28 position in the cycle
  if (p < kOne / 4) return 4 * p;
  if (p < 3 * kOne / 4) return 2 * kOne - 4 * p;
  return 4 * p - 4 * kOne;
}

// Phase step per sample for a frequency in hundredths of a hertz.
i64 increment(i64 centiHz) { return (centiHz << 32) / (i64{kRate} * 100); }

class Noise32 {
 public:
  explicit Noise32(std::uint32_t seed) : state_(seed ? seed : 0x6D2B79F5u) {}
  std::uint32_t bits() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [-1, 1).
  i64 sample() { return static_cast<i64>(static_cast<std::int32_t>(bits())) >> 3; }
  int below(int n) { return static_cast<int>(bits() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_;
};

// A value over time through breakpoints, eased between them and held after the last.
class Curve {
 public:
  struct Point {
    int ms;
    i64 value;
  };
  Curve(std::initializer_list<Point> points) {
    for (const Point& p : points) knots_.push_back({samplesFor(p.ms), p.value});
  }
  i64 at(int sample) const {
    if (sample <= knots_.front().sample) return knots_.front().value;
    for (std::size_t i = 1; i < knots_.size(); ++i) {
      const Knot& a = knots_[i - 1];
      const Knot& b = knots_[i];
      if (sample < b.sample) {
        const i64 t = i64{sample - a.sample} * kOne / (b.sample - a.sample);
        return a.value + mul(b.value - a.value, smooth(t));
      }
    }
    return knots_.back().value;
  }

 private:
  struct Knot {
    int sample;
    i64 value;
  };
  std::vector<Knot> knots_;
};

// Eased rise, then an exponential fall with the given time constant.
struct Envelope {
  int attackMs = 2;
  int decayMs = 50;
};

class EnvelopeState {
 public:
  EnvelopeState(Envelope e, int decayPermille = 1000)
      : attack_(std::max(1, samplesFor(e.attackMs))),
        keep_(kOne - kOne / std::max(1, samplesFor(e.decayMs) * decayPermille / 1000)) {}
  i64 next() {
    if (n_ < attack_) return smooth(i64{n_++} * kOne / attack_);
    const i64 v = level_;
    level_ = mul(level_, keep_);
    return v;
  }

 private:
  int attack_;
  i64 keep_;
  int n_ = 0;
  i64 level_ = kOne;
};

// Each voice eases out over its last few milliseconds, so cutting one short never clicks.
i64 releaseGain(int n, int length) {
  const int release = samplesFor(kVoiceReleaseMs);
  const int left = length - 1 - n;
  return left >= release ? kOne : smooth(i64{left} * kOne / release);
}

enum class Wave { Sine, Triangle };

struct Partial {
  int ratio = 1000;  // frequency, permille of the fundamental
  int gain = 1000;
  int decay = 1000;  // time constant, permille of the voice's
};

struct Tone {
  int startMs = 0;
  int lengthMs = 100;
  Curve pitch{{0, hz(440)}};
  Envelope env;
  int gain = 1000;
  Wave wave = Wave::Sine;
  std::vector<Partial> partials{Partial{}};
};

struct NoiseBurst {
  int startMs = 0;
  int lengthMs = 100;
  std::uint32_t seed = 1;
  Curve band{{0, hz(1000)}};  // centre of the band-pass
  int damping = 1000;         // permille; 1/Q, lower rings narrower
  Envelope env;
  int gain = 1000;
  int flutterHz = 0;  // tremolo, for the beat of something turning
  int flutterDepth = 0;
};

class Mix {
 public:
  explicit Mix(int lengthMs) : buffer_(static_cast<std::size_t>(samplesFor(lengthMs)), 0) {}

  void add(const Tone& t) {
    struct Voice {
      EnvelopeState env;
      std::uint32_t phase = 0;
      i64 gain;
      int ratio;
    };
    std::vector<Voice> voices;
    for (const Partial& p : t.partials)
      voices.push_back({EnvelopeState(t.env, p.decay), 0, permille(p.gain), p.ratio});
    const i64 gain = permille(t.gain);
    const int start = samplesFor(t.startMs);
    const int length = samplesFor(t.lengthMs);
    for (int n = 0; n < length; ++n) {
      const i64 inc = increment(t.pitch.at(n));
      i64 v = 0;
      for (Voice& voice : voices) {
        const i64 osc = t.wave == Wave::Sine ? sine(voice.phase) : triangle(voice.phase);
        v += mul(mul(osc, voice.env.next()), voice.gain);
        voice.phase += static_cast<std::uint32_t>(inc * voice.ratio / 1000);
      }
      put(start + n, mul(mul(v, gain), releaseGain(n, length)));
    }
  }

  // White noise through a state-variable band-pass whose centre follows the curve.
  void add(const NoiseBurst& b) {
    Noise32 noise(b.seed);
    EnvelopeState env(b.env);
    const i64 damping = permille(b.damping);
    const i64 gain = permille(b.gain);
    const i64 depth = permille(b.flutterDepth);
    const std::uint32_t flutterInc = static_cast<std::uint32_t>(increment(hz(b.flutterHz)));
    std::uint32_t flutterPhase = 0;
    const int start = samplesFor(b.startMs);
    const int length = samplesFor(b.lengthMs);
    // Two band-pass stages in a row: one alone leaves too much hiss either side of the band.
    i64 low[2] = {0, 0}, band[2] = {0, 0};
    for (int n = 0; n < length; ++n) {
      // Tuning coefficient 2 sin(pi fc / fs); kept below 7 kHz where this filter stays stable.
      const i64 centre = std::min(b.band.at(n), hz(7000));
      const i64 f = 2 * sine(static_cast<std::uint32_t>(increment(centre) / 2));
      i64 v = noise.sample();
      for (int stage = 0; stage < 2; ++stage) {
        low[stage] += mul(f, band[stage]);
        const i64 high = v - low[stage] - mul(damping, band[stage]);
        band[stage] += mul(f, high);
        // Scaling by the damping keeps the level at the centre near one whatever the width.
        v = mul(band[stage], damping);
      }
      v = mul(v, env.next());
      if (depth > 0) {
        v = mul(v, kOne - mul(depth, (kOne - sine(flutterPhase)) / 2));
        flutterPhase += flutterInc;
      }
      put(start + n, mul(mul(v, gain), releaseGain(n, length)));
    }
  }

  // Removes any offset, eases the ends to silence and scales the peak to kPeak.
  Samples finish() const {
    std::vector<i64> x = buffer_;
    const i64 pole = kOne - kOne / 256;  // DC blocker, corner near 27 Hz
    i64 prevIn = 0, prevOut = 0;
    for (i64& s : x) {
      const i64 out = s - prevIn + mul(pole, prevOut);
      prevIn = s;
      prevOut = out;
      s = out;
    }
    const int n = static_cast<int>(x.size());
    const int fadeIn = samplesFor(kClipFadeInMs);
    const int fadeOut = samplesFor(kClipFadeOutMs);
    for (int i = 0; i < n; ++i) {
      i64 g = kOne;
      if (i < fadeIn) g = smooth(i64{i} * kOne / fadeIn);
      if (n - 1 - i < fadeOut) g = std::min(g, smooth(i64{n - 1 - i} * kOne / fadeOut));
      x[static_cast<std::size_t>(i)] = mul(x[static_cast<std::size_t>(i)], g);
    }
    i64 peak = 0;
    for (i64 s : x) peak = std::max(peak, s < 0 ? -s : s);
    Samples out(x.size(), 0);
    if (peak == 0) return out;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const i64 scaled = x[i] * kPeak * 2;
      out[i] = static_cast<std::int16_t>((scaled + (scaled < 0 ? -peak : peak)) / (2 * peak));
    }
    return out;
  }

 private:
  void put(int at, i64 v) {
    if (at >= 0 && at < static_cast<int>(buffer_.size())) buffer_[static_cast<std::size_t>(at)] += v;
  }
  std::vector<i64> buffer_;
};

// ---- The clips --------------------------------------------------------------------------------

// A wet dab: a falling band of noise for the splat and a low blip that rises. Pitches climb an
// A major pentatonic from paint_1 to paint_6, so a fast run of dabs sounds like a little tune.
Samples paint(int index) {
  constexpr i64 kBase[] = {22000, 24694, 27718, 32963, 36999, 44000};
  const i64 base = kBase[index - 1];
  const int length = 134 - 4 * index;
  Mix mix(length);
  mix.add(NoiseBurst{
      .lengthMs = length,
      .seed = 0x9E3779B9u + static_cast<std::uint32_t>(index) * 7919u,
      .band = {{0, hz(1500 + 120 * index)}, {35, hz(800 + 60 * index)}, {length, hz(450 + 30 * index)}},
      .damping = 900 + 40 * index,
      .env = {.attackMs = 2, .decayMs = 24},
      .gain = 1000});
  mix.add(Tone{.startMs = 3,
               .lengthMs = length - 3,
               .pitch = {{0, base}, {45, base * 3 / 2}},
               .env = {.attackMs = 4, .decayMs = 28 + index},
               .gain = 420,
               .partials = {{1000, 1000, 1000}, {2000, 180, 500}}});
  return mix.finish();
}

Samples zoomIn() {
  constexpr int length = 500;
  Mix mix(length);
  mix.add(NoiseBurst{.lengthMs = length,
                     .seed = 0x2545F491u,
                     .band = {{0, hz(350)}, {300, hz(1400)}, {length, hz(5200)}},
                     .damping = 350,
                     .env = {.attackMs = 390, .decayMs = 45},
                     .gain = 1000});
  mix.add(NoiseBurst{.lengthMs = length,
                     .seed = 0x68E31DA4u,
                     .band = {{0, hz(200)}, {length, hz(2400)}},
                     .damping = 1400,
                     .env = {.attackMs = 360, .decayMs = 60},
                     .gain = 600});
  mix.add(Tone{.lengthMs = length,
               .pitch = {{0, hz(160)}, {length, hz(560)}},
               .env = {.attackMs = 380, .decayMs = 60},
               .gain = 120});
  return mix.finish();
}

// Up and back down with a gentle beat, like air pushed round by the turning house.
Samples spinWall() {
  constexpr int length = 600;
  Mix mix(length);
  mix.add(NoiseBurst{.lengthMs = length,
                     .seed = 0xB5297A4Du,
                     .band = {{0, hz(450)}, {250, hz(1900)}, {length, hz(500)}},
                     .damping = 500,
                     .env = {.attackMs = 230, .decayMs = 120},
                     .gain = 1000,
                     .flutterHz = 13,
                     .flutterDepth = 300});
  mix.add(NoiseBurst{.lengthMs = length,
                     .seed = 0x1B56C4E9u,
                     .band = {{0, hz(180)}, {250, hz(420)}, {length, hz(200)}},
                     .damping = 1000,
                     .env = {.attackMs = 240, .decayMs = 140},
                     .gain = 700});
  return mix.finish();
}

Samples toolAppear() {
  constexpr int length = 250;
  Mix mix(length);
  mix.add(NoiseBurst{.lengthMs = 30,
                     .seed = 0x7F4A7C15u,
                     .band = {{0, hz(1800)}},
                     .damping = 1200,
                     .env = {.attackMs = 1, .decayMs = 6},
                     .gain = 450});
  mix.add(Tone{.lengthMs = length,
               .pitch = {{0, hz(280)}, {70, hz(760)}, {length, hz(820)}},
               .env = {.attackMs = 3, .decayMs = 55},
               .gain = 900,
               .partials = {{1000, 1000, 1000}, {2000, 250, 600}}});
  mix.add(Tone{.startMs = 75,
               .lengthMs = length - 75,
               .pitch = {{0, hz(620)}, {40, hz(1150)}},
               .env = {.attackMs = 3, .decayMs = 40},
               .gain = 380});
  return mix.finish();
}

// A bell per note: a few partials, the upper ones dying first, one slightly stretched to shimmer.
const std::vector<Partial> kBell = {{1000, 1000, 1000}, {2000, 300, 500}, {3000, 120, 330}, {4160, 60, 250}};

Samples complete() {
  constexpr int length = 800;
  constexpr i64 kNotes[] = {kC6, kE6, kG6, kC7};
  Mix mix(length);
  for (int i = 0; i < 4; ++i) {
    const int start = 85 * i;
    mix.add(Tone{.startMs = start,
                 .lengthMs = length - start,
                 .pitch = {{0, kNotes[i]}},
                 .env = {.attackMs = 3, .decayMs = 200 + 20 * i},
                 .gain = 700 + 60 * i,
                 .partials = kBell});
  }
  return mix.finish();
}

Samples nextButton() {
  constexpr int length = 120;
  Mix mix(length);
  mix.add(Tone{.lengthMs = 60,
               .pitch = {{0, hz(1250)}, {25, hz(820)}},
               .env = {.attackMs = 1, .decayMs = 14},
               .gain = 800});
  mix.add(Tone{.lengthMs = length,
               .pitch = {{0, hz(560)}, {40, hz(500)}},
               .env = {.attackMs = 2, .decayMs = 24},
               .gain = 450});
  mix.add(NoiseBurst{.lengthMs = 25,
                     .seed = 0x94D049BBu,
                     .band = {{0, hz(2400)}},
                     .damping = 1000,
                     .env = {.attackMs = 1, .decayMs = 4},
                     .gain = 300});
  return mix.finish();
}

// Rising triangle-wave arpeggio into a held chord, with high bell pings scattered over it.
Samples levelUp() {
  constexpr int length = 1200;
  constexpr i64 kRun[] = {kC5, kE5, kG5, kC6};
  constexpr i64 kChord[] = {kC6, kE6, kG6};
  constexpr i64 kSparkle[] = {kC7, kE7, kG7, kC8};
  Mix mix(length);
  for (int i = 0; i < 4; ++i) {
    const int start = 75 * i;
    mix.add(Tone{.startMs = start,
                 .lengthMs = 300,
                 .pitch = {{0, kRun[i]}},
                 .env = {.attackMs = 6, .decayMs = 130},
                 .gain = 600,
                 .wave = Wave::Triangle});
  }
  for (i64 note : kChord) {
    mix.add(Tone{.startMs = 300,
                 .lengthMs = length - 300,
                 .pitch = {{0, note}},
                 .env = {.attackMs = 10, .decayMs = 380},
                 .gain = 420,
                 .wave = Wave::Triangle,
                 .partials = {{1000, 1000, 1000}, {2000, 150, 600}}});
  }
  Noise32 dice(0xC2B2AE35u);
  for (int i = 0; i < 12; ++i) {
    const int start = 310 + 60 * i + dice.below(40);
    mix.add(Tone{.startMs = start,
                 .lengthMs = std::min(220, length - start),
                 .pitch = {{0, kSparkle[dice.below(4)]}},
                 .env = {.attackMs = 2, .decayMs = 45},
                 .gain = 140 + dice.below(110) - 6 * i});
  }
  mix.add(NoiseBurst{.startMs = 300,
                     .lengthMs = length - 300,
                     .seed = 0x27D4EB2Fu,
                     .band = {{0, hz(6000)}},
                     .damping = 500,
                     .env = {.attackMs = 150, .decayMs = 280},
                     .gain = 50});
  return mix.finish();
}

Samples buttonClick() {
  constexpr int length = 80;  // the click itself is over in about 50 ms
  Mix mix(length);
  mix.add(NoiseBurst{.lengthMs = 40,
                     .seed = 0x165667B1u,
                     .band = {{0, hz(3800)}},
                     .damping = 800,
                     .env = {.attackMs = 1, .decayMs = 3},
                     .gain = 700});
  mix.add(Tone{.lengthMs = 50, .pitch = {{0, hz(1800)}}, .env = {.attackMs = 1, .decayMs = 6}, .gain = 500});
  mix.add(Tone{.lengthMs = 60,
               .pitch = {{0, hz(620)}},
               .env = {.attackMs = 1, .decayMs = 9},
               .gain = 220,
               .wave = Wave::Triangle});
  return mix.finish();
}

struct Clip {
  std::string name;
  Samples samples;
};

std::vector<Clip> makeClips() {
  std::vector<Clip> clips;
  for (int i = 1; i <= 6; ++i) clips.push_back({"paint_" + std::to_string(i), paint(i)});
  clips.push_back({"zoom_in", zoomIn()});
  clips.push_back({"Spin_1_wall", spinWall()});
  clips.push_back({"tool_appear", toolAppear()});
  clips.push_back({"Complete", complete()});
  clips.push_back({"next", nextButton()});
  clips.push_back({"LevelUp", levelUp()});
  clips.push_back({"Button_Click", buttonClick()});
  return clips;
}

// What every clip promises the game; empty when it holds.
std::string clipProblem(const Samples& s) {
  if (static_cast<int>(s.size()) < kMinSamples || static_cast<int>(s.size()) > kMaxSamples)
    return "length " + std::to_string(s.size()) + " samples is outside 0.08-1.2 s";
  int peak = 0;
  for (std::int16_t v : s) peak = std::max(peak, std::abs(int{v}));
  if (peak != kPeak) return "peak " + std::to_string(peak) + " is not " + std::to_string(kPeak);
  if (s.front() != 0 || s.back() != 0) return "does not start and end on silence";
  return {};
}

// ---- WAV --------------------------------------------------------------------------------------

void put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<unsigned char>(v & 0xFFu));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xFFu));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFFu);
  put16(b, v >> 16);
}
void putTag(Bytes& b, std::string_view tag) { b.insert(b.end(), tag.begin(), tag.end()); }

Bytes encodeWav(const Samples& s) {
  const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
  Bytes b;
  b.reserve(44 + dataBytes);
  putTag(b, "RIFF");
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

std::uint32_t get16(const Bytes& b, std::size_t at) { return b[at] | (std::uint32_t{b[at + 1]} << 8); }
std::uint32_t get32(const Bytes& b, std::size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }
bool tagAt(const Bytes& b, std::size_t at, std::string_view tag) {
  return b.size() >= at + 4 &&
         std::equal(tag.begin(), tag.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}

// Reads a 16-bit mono 44.1 kHz PCM file, walking its chunks; an empty string when it is one.
std::string decodeWav(const Bytes& b, Samples& out) {
  if (b.size() < 12 || !tagAt(b, 0, "RIFF") || !tagAt(b, 8, "WAVE")) return "not a RIFF/WAVE file";
  if (get32(b, 4) != b.size() - 8)
    return "RIFF size " + std::to_string(get32(b, 4)) + " does not match the file";
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = get32(b, at + 4);
    const std::size_t body = at + 8;
    if (size > b.size() - body) return "chunk at byte " + std::to_string(at) + " runs past the end";
    if (tagAt(b, at, "fmt ")) {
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
      if (!haveFormat) return "data before fmt";
      if (size % 2) return "odd data size";
      out.resize(size / 2);
      for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int16_t>(get16(b, body + 2 * i));
      return {};
    }
    at = body + size + (size & 1u);
  }
  return "no data chunk";
}

bool readFile(const std::filesystem::path& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string describe(const Samples& s) {
  int peak = 0;
  double sumSquares = 0;
  for (std::int16_t v : s) {
    peak = std::max(peak, std::abs(int{v}));
    sumSquares += static_cast<double>(v) * v;
  }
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
    out.close();
    if (!out) {
      std::cerr << "soundgen: cannot write " << path << "\n";
      return 1;
    }
    std::cout << clip.name << ".wav  " << describe(clip.samples) << "\n";
  }
  return 0;
}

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
  if (error) {
    std::cerr << "soundgen --info: cannot list " << dir << ": " << error.message() << "\n";
    return 1;
  }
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
      ++bad;
    }
  }
  return bad ? 1 : 0;
}

int usage() {
  std::cerr << "usage: soundgen DIR | soundgen --check DIR | soundgen --info DIR\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--info") return info(args[1]);
  const bool checking = args.size() == 2 && args[0] == "--check";
  if (!checking && (args.size() != 1 || args[0].starts_with("-"))) return usage();

  const std::vector<Clip> clips = makeClips();
  for (const Clip& clip : clips) {
    if (const std::string why = clipProblem(clip.samples); !why.empty()) {
      std::cerr << "soundgen: " << clip.name << ": " << why << "\n";
      return 1;
    }
  }
  return checking ? check(args[1], clips) : write(args[0], clips);
}
