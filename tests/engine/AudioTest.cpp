/*
 * Drives the engine's audio module and its source component against a device that records what it
 * is told, so tests can compare the order, volume, loop flag and time of plays and stops. The
 * fixture installs that device, adds three silent clips and clears the log; a test then plays
 * through sources or the module, steps frames and reads the events back. Voices run out as frames
 * are stepped, so a clip's length is checked by counting frames. Log lines count as results too,
 * which is why the log must be empty before a test acts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/automation/Automation.h"
#include "engine/scene/Registry.h"
#include "support/EngineFixture.h"

namespace {
using engine::RecordingAudioDevice;
using Kind = RecordingAudioDevice::Kind;
using Lines = std::vector<std::string>;

// A clip of silence that lasts `seconds`, made in memory.
engine::AudioClipPtr makeClip(const std::string& name, double seconds) {
  // One channel at 1000 samples a second makes one sample last a millisecond, so 0.25 s gives 250
  // zero samples. The cast drops a fraction of a sample.
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->sampleRate = 1000;
  clip->channels = 1;
  clip->samples16.assign(static_cast<std::size_t>(seconds * 1000), 0);
  return clip;
}

std::size_t countLines(engine::LogLevel level, const std::string& part) {
  std::size_t n = 0;
  // Peeking leaves the lines in the log, so a test can count one text and then check the total as
  // well.
  for (const auto& l : engine::Log::peek())
    if (l.level == level && l.text.find(part) != std::string::npos) ++n;
  return n;
}

class AudioTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::registerAudioComponents();
    auto device = std::make_unique<RecordingAudioDevice>(eng().time());
    // The pointer has to be taken before the move; afterwards the audio module owns the device and
    // the local pointer is empty.
    rec = device.get();
    audio().setDevice(std::move(device));
    audio().addClip(makeClip("music", 2.0));
    audio().addClip(makeClip("tap", 0.25));
    audio().addClip(makeClip("pop", 0.1));
    // Cleared last, so lines logged during setup cannot upset tests that expect exactly one line.
    engine::Log::clear();
  }
  engine::Audio& audio() { return eng().service<engine::Audio>(); }
  // A silent source on a new object: created with no clip, so playOnAwake has nothing to play.
  engine::AudioSource& source(const std::string& clip, engine::GameObject* parent = nullptr) {
    auto& s = world().createObject("speaker", parent).addComponent<engine::AudioSource>();
    s.setClip(clip);
    return s;
  }
  // The device's log as "play music" / "stop pop" lines.
  Lines calls() const {
    // A kind that is neither Play nor Stop comes out as "volume".
    Lines out;
    for (const auto& e : rec->events())
      out.push_back(std::string(e.kind == Kind::Play   ? "play "
                                : e.kind == Kind::Stop ? "stop "
                                                       : "volume ") +
                    e.clip);
    return out;
  }
  // Not owned: it is valid only while the audio module keeps this device, so a test that swaps the
  // device sets it to null first.
  RecordingAudioDevice* rec = nullptr;
};

// The second play() on a source ends its earlier voice before it starts the new one. Four events
// therefore leave two voices: the tap and the second music.
TEST_F(AudioTest, PlayReplacesTheSourcesOwnVoiceOnly) {
  auto& radio = source("music");
  auto& other = source("tap");
  radio.play();
  other.play();
  frames(1);
  radio.play();
  EXPECT_EQ(calls(), (Lines{"play music", "play tap", "stop music", "play music"}));
  EXPECT_EQ(rec->voiceCount(), 2u);
  EXPECT_TRUE(radio.isPlaying());
  EXPECT_TRUE(other.isPlaying());
  // Another clip stops the one that plays.
  radio.setClip("pop");
  EXPECT_FALSE(radio.isPlaying());
  EXPECT_EQ(calls().back(), "stop music");
}

TEST_F(AudioTest, OneShotsOverlapWhatIsPlaying) {
  auto& s = source("music");
  s.setVolume(0.8f);
  s.play();
  s.playOneShot("pop", 0.5f);
  s.playOneShot("pop", 0.5f);
  // An ASSERT, because the lines below index the first three events.
  ASSERT_EQ(calls(), (Lines{"play music", "play pop", "play pop"}));
  EXPECT_EQ(rec->voiceCount(), 3u);
  const auto& ev = rec->events();
  EXPECT_FLOAT_EQ(ev[0].volume, 0.8f);
  // The one-shot's volume is multiplied by the source's: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(ev[1].volume, 0.4f);
  EXPECT_FALSE(ev[1].loop);
  EXPECT_NE(ev[1].voice, ev[2].voice);
  // The pops end after their 0.1 s; the clip plays on.
  frames(12);
  // At about 1/60 s a frame, twelve frames are 0.2 s: past the pops' 0.1 s, well short of the
  // music's 2 s.
  EXPECT_EQ(rec->voiceCount(), 1u);
  EXPECT_TRUE(s.isPlaying());
  // A one-shot alone keeps the source playing until it ends.
  s.stop();
  s.playOneShot("tap");
  EXPECT_TRUE(s.isPlaying());
  frames(20);
  EXPECT_FALSE(s.isPlaying());
}

// The exact list also pins the order: the clip's own voice stops first, then the one-shot.
TEST_F(AudioTest, StopEndsTheClipAndEveryOneShot) {
  auto& s = source("music");
  s.play();
  s.playOneShot("tap");
  s.stop();
  EXPECT_EQ(calls(), (Lines{"play music", "play tap", "stop music", "stop tap"}));
  EXPECT_EQ(rec->voiceCount(), 0u);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, InactiveOrDisabledSourcePlaysNothing) {
  const struct {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; each takes all three
    // arguments and uses the one it mutes.
    void (*mute)(engine::GameObject& parent, engine::GameObject& object, engine::AudioSource& s);
  } cases[] = {
      {"object inactive",
       [](engine::GameObject&, engine::GameObject& o, engine::AudioSource&) { o.setActive(false); }},
      {"parent inactive",
       [](engine::GameObject& p, engine::GameObject&, engine::AudioSource&) { p.setActive(false); }},
      {"source disabled",
       [](engine::GameObject&, engine::GameObject&, engine::AudioSource& s) { s.setEnabled(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& parent = world().createObject("parent");
    auto& s = source("music", &parent);
    c.mute(parent, s.gameObject(), s);
    // Both records are emptied after muting, so what is checked below comes from the two plays
    // alone.
    rec->clear();
    audio().drainPlayed();
    s.play();
    s.playOneShot("pop");
    EXPECT_EQ(calls(), Lines{});
    // A source that may not sound is left out of the played list too, not just kept from the
    // device.
    EXPECT_TRUE(audio().played().empty());
    EXPECT_FALSE(s.isPlaying());
  }
}

TEST_F(AudioTest, DeactivatingOrDestroyingASourceStopsIt) {
  auto& parent = world().createObject("parent");
  auto& a = source("music", &parent);
  auto& b = source("tap");
  a.play();
  b.play();
  parent.setActive(false);
  EXPECT_EQ(calls().back(), "stop music");
  EXPECT_FALSE(a.isPlaying());
  // Destruction is checked after a frame has run, while the deactivation above must stop the voice
  // at once.
  world().destroy(b.gameObject());
  frames(1);
  EXPECT_EQ(calls(), (Lines{"play music", "play tap", "stop music", "stop tap"}));
  EXPECT_EQ(rec->voiceCount(), 0u);
}

// Six attempts, through play() and playOneShot(), share one warning. The total of one line also
// rules out messages at other levels.
TEST_F(AudioTest, UnknownClipIsSilentWithOneWarning) {
  auto& s = source("nope");
  for (int i = 0; i < 3; ++i) {
    s.play();
    s.playOneShot("nope");
    frames(1);
  }
  EXPECT_EQ(calls(), Lines{});
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(audio().played().empty());
  EXPECT_EQ(countLines(engine::LogLevel::Warning, "nope"), 1u);
  EXPECT_EQ(engine::Log::peek().size(), 1u);
}

// 0.125 and 0.0625 are exact in binary, so two updates add up to precisely the clip's length. A
// voice must therefore end when its time reaches the length, not one update later. The looped
// voice outlasts ten seconds and ends only through stop().
TEST_F(AudioTest, NullDeviceKeepsVoicesForTheClipsLength) {
  engine::NullAudioDevice device;
  const auto clip = makeClip("eighth", 0.125);
  const auto once = device.play(*clip, 1.f, false);
  const auto looped = device.play(*clip, 1.f, true);
  EXPECT_NE(once, 0u);
  EXPECT_NE(once, looped);
  device.update(0.0625f);
  EXPECT_TRUE(device.isPlaying(once));
  device.update(0.0625f);
  EXPECT_FALSE(device.isPlaying(once));
  device.update(10.f);
  EXPECT_TRUE(device.isPlaying(looped));
  device.stop(looped);
  EXPECT_FALSE(device.isPlaying(looped));
  EXPECT_EQ(device.voiceCount(), 0u);
}

// Fourteen frames at 1/60 s are 0.233 s and sixteen are 0.267 s. Frame fifteen, right at 0.25 s,
// is not checked, so rounding cannot decide the result.
TEST_F(AudioTest, SourcesFollowTheFixedStepClock) {
  auto& s = source("tap");  // 0.25 s
  s.play();
  frames(14);
  EXPECT_TRUE(s.isPlaying());
  frames(2);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, RecordingDeviceWritesClipVolumeLoopAndGameTime) {
  // Moves the clock on first, so a device that stamped events with a constant zero would fail the
  // time checks.
  frames(3);
  const double t0 = eng().time().time;
  audio().setMasterVolume(0.5f);
  const engine::Voice v = audio().play("music", 0.8f, true);
  frames(2);
  const double t1 = eng().time().time;
  // Muting changes the volume of the running voice rather than stopping it: 0.8 * 0.5 = 0.4 goes
  // to 0 and back to 0.4, as two volume events.
  audio().setMuted(true);
  audio().setMuted(false);
  audio().stop(v);
  EXPECT_FALSE(audio().isPlaying(v));
  const auto& ev = rec->events();
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[0].kind, Kind::Play);
  EXPECT_EQ(ev[0].clip, "music");
  EXPECT_FLOAT_EQ(ev[0].volume, 0.4f);  // the master volume scales what the device gets
  EXPECT_TRUE(ev[0].loop);
  EXPECT_DOUBLE_EQ(ev[0].time, t0);
  EXPECT_EQ(ev[1].kind, Kind::Volume);
  EXPECT_FLOAT_EQ(ev[1].volume, 0.f);
  EXPECT_EQ(ev[2].kind, Kind::Volume);
  EXPECT_FLOAT_EQ(ev[2].volume, 0.4f);
  EXPECT_EQ(ev[3].kind, Kind::Stop);
  EXPECT_EQ(ev[3].clip, "music");
  EXPECT_TRUE(ev[3].loop);
  EXPECT_DOUBLE_EQ(ev[3].time, t1);
  // The volume and stop events must carry the number of the voice that the play created.
  for (const auto& e : ev) EXPECT_EQ(e.voice, ev[0].voice);
}

TEST_F(AudioTest, MutedPlaysStillCountAsPlayed) {
  audio().setMuted(true);
  audio().play("tap");
  EXPECT_FLOAT_EQ(rec->events().at(0).volume, 0.f);
  ASSERT_EQ(audio().played().size(), 1u);
  EXPECT_EQ(audio().played()[0].clip, "tap");
}

// Calling the section returns the names in play order and empties the list, so the second call
// gives an empty array. The unknown clip and the disabled source add no name.
TEST_F(AudioTest, SoundsSectionListsWhatPlayedSinceTheLastState) {
  engine::installAudioAutomation(eng());
  const engine::Automation::Section* sounds = nullptr;
  for (const auto& [key, section] : eng().automation().sections())
    if (key == "sounds") sounds = &section;
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ((*sounds)(), engine::Automation::Json::array());
  auto& s = source("tap");
  s.play();
  s.playOneShot("pop");
  source("nope").play();
  auto& off = source("music");
  off.setEnabled(false);
  off.play();
  EXPECT_EQ((*sounds)(), (engine::Automation::Json{"tap", "pop"}));
  EXPECT_EQ((*sounds)(), engine::Automation::Json::array());
}

TEST_F(AudioTest, PlayedListIsBounded) {
  // The first ten plays are "tap", exactly as many as exceed the limit. Once they have been
  // dropped, the front is a "pop".
  for (std::size_t i = 0; i < engine::Audio::kMaxPlayed + 10; ++i) audio().play(i < 10 ? "tap" : "pop");
  EXPECT_EQ(audio().played().size(), engine::Audio::kMaxPlayed);
  EXPECT_EQ(audio().played().front().clip, "pop");  // the oldest went first
}

TEST_F(AudioTest, NoDeviceMeansSilentWithOneInfoLine) {
  const engine::Voice v = audio().play("music", 1.f, true);
  rec = nullptr;  // the module lets go of the recording device
  audio().setDevice(nullptr);
  EXPECT_EQ(countLines(engine::LogLevel::Info, "no sound device: running silent"), 1u);
  EXPECT_EQ(engine::Log::peek().size(), 1u);
  EXPECT_EQ(audio().device().name(), "silent");
  // The old device's voice is gone, even though the new device may reuse its number.
  EXPECT_FALSE(audio().isPlaying(v));
  const engine::Voice w = audio().play("music", 1.f, true);
  EXPECT_TRUE(audio().isPlaying(w));
  // Asked again while w plays, since that is when a shared number could make v look alive.
  EXPECT_FALSE(audio().isPlaying(v));
}

TEST_F(AudioTest, TemplateSourcesPlayOnAwakeUnlessTold) {
  writeContent("Props/Radio.json", R"({
    "name": "Radio",
    "components": [{"type": "AudioSource", "clip": "music", "volume": 0.5, "loop": true}],
    "children": [{"name": "Quiet", "components": [{"type": "AudioSource", "clip": "tap", "playOnAwake": false}]}]
  })");
  auto* radio = world().instantiate("Props/Radio");
  ASSERT_NE(radio, nullptr);
  // The music starts during instantiate(), before a frame is stepped, and the child's tap is
  // missing because its playOnAwake is false.
  ASSERT_EQ(calls(), (Lines{"play music"}));
  EXPECT_FLOAT_EQ(rec->events()[0].volume, 0.5f);
  EXPECT_TRUE(rec->events()[0].loop);
  auto* quiet = radio->transform().find("Quiet")->gameObject().getComponent<engine::AudioSource>();
  ASSERT_NE(quiet, nullptr);
  EXPECT_FALSE(quiet->playOnAwake());
  EXPECT_EQ(quiet->clip(), "tap");
  // Destroying the parent takes the child along; the child never started, so only the music has a
  // stop.
  world().destroy(*radio);
  frames(1);
  EXPECT_EQ(calls(), (Lines{"play music", "stop music"}));
}

TEST_F(AudioTest, ContentCanBindPlayAndStop) {
  // Methods are found by a "Type.method" string, and the result is null for an unknown one, hence
  // the checks before the calls.
  const auto* play = engine::ComponentRegistry::instance().findMethod("AudioSource.play");
  const auto* stop = engine::ComponentRegistry::instance().findMethod("AudioSource.stop");
  ASSERT_NE(play, nullptr);
  ASSERT_NE(stop, nullptr);
  auto& s = source("tap");
  (*play)(s, nullptr);
  EXPECT_TRUE(s.isPlaying());
  (*stop)(s, nullptr);
  EXPECT_FALSE(s.isPlaying());
}

// A 16-bit mono WAV file of `frames` silent frames at 1 kHz.
std::string silentWav(std::uint32_t frames) {
  std::string b;
  const auto put = [&b](std::uint32_t v, int bytes) {
    // Lowest byte first, as WAV files store numbers.
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
  };
  b += "RIFF";
  put(36 + 2 * frames, 4);
  b += "WAVEfmt ";
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(1000, 4);
  put(2000, 4);
  put(2, 2);
  put(16, 2);
  b += "data";
  put(2 * frames, 4);
  b.append(2 * frames, '\0');
  return b;
}

// Made clips come first; a name the maker does not know is read from its file, or warned about.
TEST_F(AudioTest, ClipMakerComesBeforeFilesAndFallsBackToThem) {
  writeContent("Sounds/onDisk.wav", silentWav(300));
  writeContent("Sounds/both.wav", silentWav(300));
  EXPECT_EQ(audio().clip("made"), nullptr);  // failed before the maker: tried again after it
  std::vector<std::string> asked;
  audio().setClipMaker([&asked](const std::string& name) -> engine::AudioClipPtr {
    asked.push_back(name);
    // Null tells the module that the maker has no such clip, which sends the lookup on to the
    // file.
    return name == "made" || name == "both" || name == "tap" ? makeClip(name, 0.5) : nullptr;
  });
  engine::Log::clear();

  struct Case {
    std::string name;
    std::size_t frames;  // 0: no clip
  };
  // The frame count shows where a clip came from: 500 from the maker (0.5 s), 300 from a file, 250
  // from the fixture's own "tap".
  const Case cases[] = {{"made", 500}, {"both", 500}, {"onDisk", 300}, {"missing", 0}, {"tap", 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto clip = audio().clip(c.name);
    ASSERT_EQ(clip != nullptr, c.frames > 0);
    if (clip) {
      EXPECT_EQ(clip->frames(), c.frames);
    }
    // For "missing" this compares null with null; that the failure is remembered shows in the
    // asked list, which holds the name once.
    EXPECT_EQ(audio().clip(c.name), clip);  // cached: made or read once
  }
  // "tap" was added before the maker and stays; the others were each asked for once.
  EXPECT_EQ(asked, (Lines{"made", "both", "onDisk", "missing"}));
  EXPECT_EQ(countLines(engine::LogLevel::Warning, "missing"), 1u);
  EXPECT_EQ(engine::Log::peek().size(), 1u);
}

}  // namespace
