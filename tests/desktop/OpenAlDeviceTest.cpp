#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/openal/AlVoices.h"
#include "platform/openal/OpenAlDevice.h"

namespace {
using platform::OpenAlDevice;

engine::AudioClip tone(const std::string& name, double seconds, int channels = 1) {
  engine::AudioClip c;
  c.name = name;
  c.sampleRate = 22050;
  c.channels = channels;
  c.format = engine::SampleFormat::Int16;
  const auto frames = static_cast<std::size_t>(seconds * c.sampleRate);
  for (std::size_t i = 0; i < frames; ++i)
    for (int ch = 0; ch < channels; ++ch)
      c.samples16.push_back(static_cast<std::int16_t>(
          12000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / c.sampleRate)));
  return c;
}

std::unique_ptr<OpenAlDevice> nullDevice() {
  // A device that plays into nothing: what test machines without a sound card get.
  setenv("ALSOFT_DRIVERS", "null", 0);
  std::string why;
  return OpenAlDevice::open(why);
}

TEST(OpenAlDevice, VoicesPlayStopAndLoop) {
  auto dev = nullDevice();
  if (!dev) GTEST_SKIP() << "OpenAL has no device here, not even the null one";
  const auto clip = tone("beep", 2.0);
  const auto voice = dev->play(clip, 0.5f, false);
  ASSERT_NE(voice, 0u);
  EXPECT_TRUE(dev->isPlaying(voice));
  const auto loop = dev->play(clip, 1.f, true);
  EXPECT_NE(loop, voice);
  EXPECT_TRUE(dev->isPlaying(loop));
  dev->setVolume(loop, 0.2f);
  dev->stop(voice);
  EXPECT_FALSE(dev->isPlaying(voice));
  dev->update(1.f / 60);
  EXPECT_TRUE(dev->isPlaying(loop));
  EXPECT_EQ(dev->voiceCount(), 1u);
  EXPECT_EQ(dev->bufferCount(), 1u) << "one buffer a clip, made on its first play";
  EXPECT_FALSE(dev->isPlaying(12345));
  EXPECT_NE(dev->name().find("OpenAL"), std::string::npos);
}

TEST(OpenAlDevice, WhenSourcesRunOutTheOldestSoundThatEndsMakesRoom) {
  auto dev = nullDevice();
  if (!dev) GTEST_SKIP() << "OpenAL has no device here";
  const auto clip = tone("beep", 2.0);
  const auto loop = dev->play(clip, 1.f, true);
  std::vector<engine::VoiceId> voices;
  for (std::size_t i = 0; i < OpenAlDevice::kMaxSources + 5; ++i)
    voices.push_back(dev->play(clip, 1.f, false));
  for (auto v : voices) EXPECT_NE(v, 0u);
  EXPECT_LE(dev->voiceCount(), OpenAlDevice::kMaxSources);
  EXPECT_TRUE(dev->isPlaying(loop)) << "a loop is never cut for a one-shot";
  EXPECT_FALSE(dev->isPlaying(voices.front()));
  EXPECT_TRUE(dev->isPlaying(voices.back()));
}

TEST(OpenAlDevice, ClipsItCannotPlayGiveNoVoice) {
  auto dev = nullDevice();
  if (!dev) GTEST_SKIP() << "OpenAL has no device here";
  EXPECT_EQ(dev->play(tone("three", 0.1, 3), 1.f, false), 0u);
  EXPECT_EQ(dev->play(tone("empty", 0.0), 1.f, false), 0u);
}

double rms(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  for (auto v : samples) sum += (v / 32768.0) * (v / 32768.0);
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// Mixed into memory: what each voice plays is heard, at its volume, until it ends or stops.
TEST(OpenAlDevice, WhatPlaysIsHeardAtItsVolumeUntilItEnds) {
  std::string why;
  auto dev = OpenAlDevice::openLoopback(22050, why);
  if (!dev) GTEST_SKIP() << why;
  EXPECT_LT(rms(dev->renderLoopback(2205)), 1e-4) << "silence before anything plays";

  const auto clip = tone("tone", 0.5);
  const auto voice = dev->play(clip, 1.f, false);
  ASSERT_NE(voice, 0u);
  const double loud = rms(dev->renderLoopback(2205));
  // A 12000/32768 sine has an RMS of about 0.26; panning to two speakers may scale it.
  EXPECT_GT(loud, 0.1);
  dev->setVolume(voice, 0.25f);
  dev->renderLoopback(512);  // volume changes glide over a few milliseconds
  const double soft = rms(dev->renderLoopback(2205));
  EXPECT_NEAR(soft / loud, 0.25, 0.05);

  // Past the clip's end the voice is over and let go.
  dev->renderLoopback(22050);
  EXPECT_FALSE(dev->isPlaying(voice));
  dev->update(0.f);
  EXPECT_EQ(dev->voiceCount(), 0u);
  EXPECT_LT(rms(dev->renderLoopback(2205)), 1e-4);

  const auto loop = dev->play(clip, 1.f, true);
  dev->renderLoopback(22050 * 2);
  EXPECT_TRUE(dev->isPlaying(loop)) << "a loop plays on past the clip's length";
  EXPECT_GT(rms(dev->renderLoopback(2205)), 0.1);
  dev->stop(loop);
  dev->renderLoopback(512);
  EXPECT_LT(rms(dev->renderLoopback(2205)), 1e-4) << "silence after a stop";
}

// The browser's way: a voice lasts its clip's length in game time even while the mixer's clock
// stands still (a page before its first touch), so nothing waits forever on a held-back sound.
TEST(AlVoices, ClipLengthEndingFollowsGameTimeNotTheMixer) {
  std::string why;
  auto dev = OpenAlDevice::openLoopback(22050, why);  // a mixer that only runs when asked
  if (!dev) GTEST_SKIP() << why;
  platform::AlVoices voices(4, platform::AlVoices::Ending::ClipLength, "page", "test");
  const auto clip = tone("tone", 0.5);
  const auto once = voices.play(clip, 1.f, false);
  const auto loop = voices.play(clip, 1.f, true);
  ASSERT_NE(once, 0u);
  voices.update(0.3f);
  EXPECT_TRUE(voices.isPlaying(once));
  voices.update(0.25f);
  EXPECT_FALSE(voices.isPlaying(once)) << "over after 0.55 s of game time";
  EXPECT_TRUE(voices.isPlaying(loop));
  voices.update(10.f);
  EXPECT_TRUE(voices.isPlaying(loop)) << "a loop lasts until stopped";
  EXPECT_EQ(voices.voiceCount(), 1u);
}

// A new clip loaded where an old one lived (a scene reloaded) is never played from the old
// clip's buffer, even with the same name and length: its voices stop and the buffer is remade.
TEST(AlVoices, AnotherClipAtTheSameAddressGetsItsOwnBuffer) {
  auto dev = nullDevice();
  if (!dev) GTEST_SKIP() << "OpenAL has no device here";
  platform::AlVoices voices(4, platform::AlVoices::Ending::SourceState, "device", "test");
  engine::AudioClip clip = tone("paint_1", 1.0);
  const auto first = voices.play(clip, 1.f, true);
  EXPECT_NE(voices.play(clip, 1.f, false), 0u);
  EXPECT_EQ(voices.bufferCount(), 1u);
  clip = tone("paint_1", 1.0, 2);  // same name and frames, now stereo
  const auto second = voices.play(clip, 1.f, false);
  ASSERT_NE(second, 0u);
  EXPECT_FALSE(voices.isPlaying(first)) << "the old clip's voices stop with its buffer";
  EXPECT_TRUE(voices.isPlaying(second));
  EXPECT_EQ(voices.bufferCount(), 1u);
  EXPECT_EQ(voices.voiceCount(), 1u);
}

}  // namespace
