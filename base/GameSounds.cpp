/*
 * Synthesises short mono effects: a recipe function sizes a Mix in milliseconds, layers tones,
 * noise bursts or both into it and returns the finished samples. A table pairs each clip name with
 * its recipe; lookups walk that table, and the clip maker wraps the samples for the audio engine,
 * which is given it as a callback. Lengths, pitches and seeds are all fixed in the code, so a name
 * asks for the same sound on each call, and nothing is cached between calls.
 */
#include "base/GameSounds.h"

#include <algorithm>
#include <memory>

#include "engine/audio/Audio.h"

namespace {

using namespace engine::synth;

// Equal-tempered notes, in hundredths of a hertz.
constexpr i64 kC5 = 52325, kE5 = 65926, kG5 = 78399;
constexpr i64 kC6 = 104650, kE6 = 131851, kG6 = 156798;
constexpr i64 kC7 = 209300, kE7 = 263702, kG7 = 313595, kC8 = 418601;

// A wet dab: a falling band of noise for the splat and a low blip that rises. Pitches climb an
// A major pentatonic from paint_1 to paint_6, so a fast run of dabs sounds like a little tune.
Samples paint(int index) {
  // The index must be 1 to 6, as it is used unchecked to pick the base pitch: paint(1) starts at
  // 22000, which is 220 Hz.
  constexpr i64 kBase[] = {22000, 24694, 27718, 32963, 36999, 44000};
  const i64 base = kBase[index - 1];
  // Higher dabs are shorter: 130 ms for paint_1 down to 110 ms for paint_6.
  const int length = 134 - 4 * index;
  Mix mix(length);
  // The index shifts the seed, so the six splats differ in grain as well as pitch. For paint_1 the
  // band falls from 1620 Hz through 860 to 480.
  mix.add(NoiseBurst{
      .lengthMs = length,
      .seed = 0x9E3779B9u + static_cast<std::uint32_t>(index) * 7919u,
      .band = {{0, hz(1500 + 120 * index)}, {35, hz(800 + 60 * index)}, {length, hz(450 + 30 * index)}},
      .damping = 900 + 40 * index,
      .env = {.attackMs = 2, .decayMs = 24},
      .gain = 1000});
  // The blip rises a fifth, 220 to 330 Hz for paint_1. Multiplying before dividing matters: 3 / 2
  // on its own is 1 in integers and would flatten the rise.
  mix.add(Tone{.startMs = 3,
               .lengthMs = length - 3,
               .pitch = {{0, base}, {45, base * 3 / 2}},
               .env = {.attackMs = 4, .decayMs = 28 + index},
               .gain = 420,
               .partials = {{1000, 1000, 1000}, {2000, 180, 500}}});
  return mix.finish();
}

// A swell that crests late: the main noise takes 390 of the 500 ms to reach full level while its
// band climbs to 5200 Hz, leaving 110 ms to die away.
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
  // The band is highest at 250 ms, close to the end of the 230 ms attack, so brightness and
  // loudness crest together. A 13 Hz flutter gives about eight beats in 600 ms.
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

// A tick, then a two-step pop: the second tone enters at 75 ms, just after the first has made its
// main climb to 760 Hz at 70 ms.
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

// Borrows kBell, a vector filled during start-up, so this recipe must not run from another file's
// static initialiser.
Samples complete() {
  constexpr int length = 800;
  constexpr i64 kNotes[] = {kC6, kE6, kG6, kC7};
  Mix mix(length);
  for (int i = 0; i < 4; ++i) {
    // Notes enter at 0, 85, 170 and 255 ms and each is cut to end with the mix, so the last has
    // 545 ms. Later notes are also louder and decay more slowly, which puts the weight on the top
    // C.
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

// Two falling tones, a bright one over a lower body, with a 25 ms noise tick sharpening the onset.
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
    // Run notes start 75 ms apart but last 300, so they overlap; the last ends at 525 ms, well
    // under the chord that enters at 300.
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
  // The constant seed makes the scatter repeatable. Each ping draws its delay, then its note, then
  // its gain, so adding or reordering a draw changes the pings after it too.
  Noise32 dice(0xC2B2AE35u);
  for (int i = 0; i < 12; ++i) {
    // The last ping starts between 970 and 1009 ms. At 1009 just 191 ms remain, hence the cap on
    // its length below, which keeps it inside the mix.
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

struct Recipe {
  const char* name;
  Samples (*make)();
};

// Recipe holds a pointer to a function without parameters, so the index is baked in as a template
// argument.
template <int I>
Samples paintN() {
  return paint(I);
}

// Row order is the order gameSoundNames reports. Names are matched exactly, mixed case included,
// and double as file names, so renaming one breaks its callers.
constexpr Recipe kRecipes[] = {
    {"paint_1", paintN<1>},        {"paint_2", paintN<2>}, {"paint_3", paintN<3>}, {"paint_4", paintN<4>},
    {"paint_5", paintN<5>},        {"paint_6", paintN<6>}, {"zoom_in", zoomIn},    {"Spin_1_wall", spinWall},
    {"tool_appear", toolAppear},   {"Complete", complete}, {"next", nextButton},   {"LevelUp", levelUp},
    {"Button_Click", buttonClick},
};

}  // namespace

const std::vector<std::string>& gameSoundNames() {
  // Built once on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Recipe& r : kRecipes) out.emplace_back(r.name);
    return out;
  }();
  return names;
}

// Renders afresh on each call; callers that play a sound often should keep the result.
Samples makeGameSoundSamples(const std::string& name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return r.make();
  return {};
}

engine::AudioClipPtr makeGameSound(const std::string& name) {
  Samples samples = makeGameSoundSamples(name);
  // An unknown name stops here, before a clip is built, so that it yields null and not a silent
  // clip.
  if (samples.empty()) return nullptr;
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->sampleRate = kRate;
  clip->channels = 1;
  clip->format = engine::SampleFormat::Int16;
  // The samples are moved, not copied, so the local vector must not be read after this.
  clip->samples16 = std::move(samples);
  return clip;
}

void useMadeGameSounds(engine::Audio& audio) { audio.setClipMaker(makeGameSound); }
