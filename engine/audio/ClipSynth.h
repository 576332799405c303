#pragma once
// Sound effects made from code: tones and filtered noise bursts mixed into one mono clip.
//
// All synthesis is integer fixed-point arithmetic, so a clip comes out as the same samples on
// every machine and compiler (native or WebAssembly, any flags or maths library): a clip made in
// the browser equals the WAV file the sound tool wrote from the same description.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine::synth {

using i64 = std::int64_t;
using Samples = std::vector<std::int16_t>;

constexpr int kRate = 44100;
constexpr int kFrac = 28;  // signals and coefficients are Q28: 1.0 is 2^28
constexpr i64 kOne = i64{1} << kFrac;
constexpr int kPeak = 23198;  // -3 dBFS of 32768

// Only ever evaluated by the compiler on literals: the double never reaches run time.
consteval i64 fx(double v) { return static_cast<i64>(v * static_cast<double>(kOne)); }

constexpr i64 mul(i64 a, i64 b) { return (a * b) >> kFrac; }
constexpr int samplesFor(int ms) { return ms * kRate / 1000; }
constexpr i64 permille(int p) { return i64{p} * kOne / 1000; }
constexpr i64 hz(int h) { return i64{h} * 100; }  // frequencies are kept in hundredths of a hertz

// Phase is a full cycle over 2^32.
i64 sine(std::uint32_t phase);
// Starts at zero and rising, like the sine, so the two mix without a phase jump.
i64 triangle(std::uint32_t phase);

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
  Curve(std::initializer_list<Point> points);
  i64 at(int sample) const;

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
  explicit Mix(int lengthMs);
  void add(const Tone& t);
  // White noise through a state-variable band-pass whose centre follows the curve.
  void add(const NoiseBurst& b);
  // Removes any offset, eases the ends to silence and scales the peak to kPeak.
  Samples finish() const;

 private:
  void put(int at, i64 v);
  std::vector<i64> buffer_;
};

}  // namespace engine::synth
