#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/OpenAlDevice.h"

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

}  // namespace
