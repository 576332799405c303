/*
 * Builds a mono clip in fixed point. A Mix holds a buffer of fixed length; each add renders a tone
 * or a noise burst sample by sample, shapes it with an envelope and a short release, and sums it
 * in through put. finish turns a copy of the sum into 16-bit samples scaled to a set peak, so
 * levels during mixing matter only relative to each other. Oscillator phases are 32-bit and wrap
 * by themselves at the end of a cycle.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>

namespace engine::synth {
namespace {

constexpr int kClipFadeInMs = 1;
constexpr int kClipFadeOutMs = 4;
constexpr int kVoiceReleaseMs = 3;

// 3t^2 - 2t^3: starts and ends flat, so fades and glides have no corners.
constexpr i64 smooth(i64 t) {
  // Values outside the range are held at 0 or 1; halfway gives 0.25 * (3 - 1) = 0.5.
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

// Phase step per sample for a frequency in hundredths of a hertz.
i64 increment(i64 centiHz) { return (centiHz << 32) / (i64{kRate} * 100); }

// Rises from 0 over the attack, then multiplies by keep_ each sample. A decay of 50 ms is 2205
// samples, so keep_ is 1 - 1/2205 and the level drops to about 0.37 in that time. Both lengths are
// at least one sample, to avoid dividing by zero.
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

}  // namespace

i64 sine(std::uint32_t phase) {
  const std::uint32_t quadrant = phase >> 30;
  // The low 30 bits become a Q28 position within the quarter. Odd quarters run backwards and the
  // last two are negated: phase 0x60000000 is 3/8 of a cycle, giving x = 0.5 and a result of about
  // 0.707.
  i64 x = static_cast<i64>(phase & 0x3FFFFFFFu) >> 2;
  if (quadrant & 1u) x = kOne - x;
  const i64 s = quarterSine(x);
  return (quadrant & 2u) ? -s : s;
}

i64 triangle(std::uint32_t phase) {
  const i64 p = static_cast<i64>(phase >> 4);  // Q28 position in the cycle
  if (p < kOne / 4) return 4 * p;
  if (p < 3 * kOne / 4) return 2 * kOne - 4 * p;
  return 4 * p - 4 * kOne;
}

Curve::Curve(std::initializer_list<Point> points) {
  for (const Point& p : points) knots_.push_back({samplesFor(p.ms), p.value});
}

i64 Curve::at(int sample) const {
  // Needs at least one point, with times in rising order. Two points on the same sample make a
  // jump: that pair is passed over, so the division below never sees a zero gap.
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

Mix::Mix(int lengthMs) : buffer_(static_cast<std::size_t>(samplesFor(lengthMs)), 0) {}

void Mix::add(const Tone& t) {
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
      // A ratio of 2000 advances twice as fast, an octave up.
      voice.phase += static_cast<std::uint32_t>(inc * voice.ratio / 1000);
    }
    put(start + n, mul(mul(v, gain), releaseGain(n, length)));
  }
}

void Mix::add(const NoiseBurst& b) {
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
    // Half the phase step stands for pi fc / fs; 1000 Hz gives about 0.142.
    const i64 f = 2 * sine(static_cast<std::uint32_t>(increment(centre) / 2));
    i64 v = noise.sample();
    for (int stage = 0; stage < 2; ++stage) {
      // The order matters: high uses the new low but the old band, which is updated last.
      low[stage] += mul(f, band[stage]);
      const i64 high = v - low[stage] - mul(damping, band[stage]);
      band[stage] += mul(f, high);
      // Scaling by the damping keeps the level at the centre near one whatever the width.
      v = mul(band[stage], damping);
    }
    v = mul(v, env.next());
    if (depth > 0) {
      // The gain swings between 1 - depth and 1, so a depth of 400 permille gives 0.6 to 1.
      v = mul(v, kOne - mul(depth, (kOne - sine(flutterPhase)) / 2));
      flutterPhase += flutterInc;
    }
    put(start + n, mul(mul(v, gain), releaseGain(n, length)));
  }
}

Samples Mix::finish() const {
  // The offset is removed first, then the fades bring both ends to exactly 0, and the peak is
  // measured last so that it is the level really left.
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
    // Adding half the divisor with the sample's sign rounds to nearest; the loudest sample comes
    // out at exactly kPeak in size.
    out[i] = static_cast<std::int16_t>((scaled + (scaled < 0 ? -peak : peak)) / (2 * peak));
  }
  return out;
}

// Samples outside the buffer are dropped, so a voice that overruns the mix is cut there.
void Mix::put(int at, i64 v) {
  if (at >= 0 && at < static_cast<int>(buffer_.size())) buffer_[static_cast<std::size_t>(at)] += v;
}

}  // namespace engine::synth
