/*
 * Builds small WAV files in memory and checks what engine::decodeWav and the Audio service make of
 * them. The helpers nest: fmt or fmtExtensible and pcm16 or f32 give chunk bodies, chunk puts a
 * header on a body, and riff wraps the chunks into a file; optional arguments replace the true
 * sizes so that a header can lie. The AudioWav tests pass those bytes straight to the decoder:
 * good layouts, malformed ones, cut ones and randomly corrupted ones. The AudioClipLoading tests
 * write them under the content directory and ask the service for clips by name. Warnings are
 * counted in the engine log, which has to be cleared before the calls being counted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "support/EngineFixture.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// Low byte first, as RIFF wants it, and anything above 16 bits is dropped: 0xFFFE becomes FE FF.
void put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
// Low half first, so the four bytes come out little-endian: 4000 (0x0FA0) is stored as A0 0F 00
// 00.
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
// Byte by byte: g++ 12 misreads a range insert into an empty vector as an overflow.
void putTag(Bytes& b, const char* tag) {
  // Four bytes are read whatever the tag holds, so it must have four characters; "fmt " needs its
  // trailing space.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// One chunk; size overrides what the header claims, to make lying files.
Bytes chunk(const char* tag, const Bytes& body, std::optional<std::uint32_t> size = std::nullopt,
            bool pad = true) {
  Bytes b;
  putTag(b, tag);
  put32(b, size ? *size : static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  // RIFF chunks start on even offsets, and the pad byte is not counted in the size field: a body
  // of 3 bytes says 3 but takes 8 + 3 + 1 = 12 bytes. With pad false the file simply ends after
  // the odd byte.
  if (pad && body.size() % 2 == 1) b.push_back(0);
  return b;
}

// The 16-byte body of a plain fmt chunk. A blockAlign given by the caller replaces the computed
// one, and the byte rate follows it, so the lie is the same in both fields.
Bytes fmt(std::uint32_t format, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits,
          std::optional<std::uint32_t> blockAlign = std::nullopt) {
  // Bytes in one frame: 16-bit stereo gives 2 * 16 / 8 = 4, and at 44100 Hz a byte rate of 176400.
  const std::uint32_t align = blockAlign ? *blockAlign : channels * bits / 8;
  Bytes b;
  put16(b, format);
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * align);
  put16(b, align);
  put16(b, bits);
  return b;
}

// The extensible header: the real format code sits at the front of the sub-format GUID.
Bytes fmtExtensible(std::uint32_t subFormat, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits) {
  Bytes b = fmt(0xFFFE, channels, rate, bits);
  // What follows this count: 2 bytes of valid bits, 4 of channel mask and 16 of GUID, whose first
  // two are the sub-format. The whole body is then 16 + 2 + 22 = 40 bytes.
  put16(b, 22);    // extra size
  put16(b, bits);  // valid bits
  // The speaker mask: front centre for mono, front left and front right together for stereo.
  put32(b, channels == 1 ? 4 : 3);
  put16(b, subFormat);
  const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                     0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  b.insert(b.end(), guidTail, guidTail + 14);
  return b;
}

// The chunks are joined first because the RIFF size has to be known before they are written. It
// counts "WAVE" and the chunks but not the 8 bytes of "RIFF" and the size itself.
Bytes riff(std::initializer_list<Bytes> chunks, std::optional<std::uint32_t> riffSize = std::nullopt) {
  Bytes inner;
  putTag(inner, "WAVE");
  for (const auto& c : chunks) inner.insert(inner.end(), c.begin(), c.end());
  Bytes b;
  putTag(b, "RIFF");
  put32(b, riffSize ? *riffSize : static_cast<std::uint32_t>(inner.size()));
  b.insert(b.end(), inner.begin(), inner.end());
  return b;
}

Bytes pcm16(std::initializer_list<int> samples) {
  Bytes b;
  // Going through int16_t first keeps the two's complement pattern: -1000 becomes 0xFC18, stored
  // as 18 FC.
  for (int s : samples) put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
  return b;
}
Bytes f32(std::initializer_list<float> samples) {
  Bytes b;
  for (float s : samples) {
    std::uint32_t raw;
    // Copies the bit pattern instead of converting the value: 0.5f gives 0x3F000000, where a cast
    // to an integer would give 0.
    std::memcpy(&raw, &s, 4);
    put32(b, raw);
  }
  return b;
}

// Counts the Warning lines alone, over everything the log holds now, so a test clears the log
// before the calls it wants counted.
std::size_t warnings() {
  std::size_t n = 0;
  for (const auto& l : engine::Log::peek())
    if (l.level == engine::LogLevel::Warning) ++n;
  return n;
}

// One file and the clip it should give. firstSamples is interleaved and may be shorter than the
// clip: only the samples listed are compared, while frames fixes the full length.
struct Good {
  const char* what;
  Bytes bytes;
  int rate, channels;
  engine::SampleFormat format;
  std::size_t frames;
  std::vector<float> firstSamples;  // as 16-bit values, or floats for float clips
};

TEST(AudioWav, DecodesEverySupportedLayout) {
  using F = engine::SampleFormat;
  // Eight bytes, which make four mono frames or two stereo ones, with both ends of the 16-bit
  // range among them.
  const Bytes tone16 = pcm16({1000, -1000, 32767, -32768});
  // Some expected values are worked out from the bytes. An 8-bit sample becomes (byte - 128) *
  // 256, so 0, 128 and 255 give -32768, 0 and 32512. Three 16-bit samples in stereo are 6 bytes at
  // 4 a frame: one frame, with 2 bytes left over. The 3-byte LIST chunk carries a pad, so a reader
  // that skipped just 3 bytes would look for "fmt " one byte too early.
  const std::vector<Good> cases = {
      {"16-bit mono",
       riff({chunk("fmt ", fmt(1, 1, 22050, 16)), chunk("data", tone16)}),
       22050,
       1,
       F::Int16,
       4,
       {1000, -1000, 32767, -32768}},
      {"16-bit stereo",
       riff({chunk("fmt ", fmt(1, 2, 44100, 16)), chunk("data", tone16)}),
       44100,
       2,
       F::Int16,
       2,
       {1000, -1000, 32767, -32768}},
      {"8-bit mono is unsigned around 128",
       riff({chunk("fmt ", fmt(1, 1, 8000, 8)), chunk("data", Bytes{0, 128, 255})}),
       8000,
       1,
       F::Int16,
       3,
       {-32768, 0, 32512}},
      {"float stereo, out of range clamped",
       riff({chunk("fmt ", fmt(3, 2, 48000, 32)), chunk("data", f32({0.5f, -0.25f, 2.f, -3.f}))}),
       48000,
       2,
       F::Float32,
       2,
       {0.5f, -0.25f, 1.f, -1.f}},
      {"extensible 16-bit",
       riff({chunk("fmt ", fmtExtensible(1, 1, 16000, 16)), chunk("data", tone16)}),
       16000,
       1,
       F::Int16,
       4,
       {1000, -1000}},
      {"extensible float",
       riff({chunk("fmt ", fmtExtensible(3, 1, 16000, 32)), chunk("data", f32({0.125f}))}),
       16000,
       1,
       F::Float32,
       1,
       {0.125f}},
      {"other chunks skipped, odd ones padded",
       riff({chunk("LIST", Bytes{1, 2, 3}), chunk("fmt ", fmt(1, 1, 8000, 16)),
             chunk("fact", Bytes{9, 9, 9, 9}), chunk("data", tone16)}),
       8000,
       1,
       F::Int16,
       4,
       {1000}},
      {"data before fmt",
       riff({chunk("data", tone16), chunk("fmt ", fmt(1, 1, 8000, 16))}),
       8000,
       1,
       F::Int16,
       4,
       {1000}},
      {"odd 8-bit data without its pad at the very end",
       riff({chunk("fmt ", fmt(1, 1, 8000, 8)), chunk("data", Bytes{128, 129, 130}, std::nullopt, false)}),
       8000,
       1,
       F::Int16,
       3,
       {0, 256, 512}},
      {"trailing half frame dropped",
       riff({chunk("fmt ", fmt(1, 2, 8000, 16)), chunk("data", pcm16({5, 6, 7}))}),
       8000,
       2,
       F::Int16,
       1,
       {5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto clip = engine::decodeWav(c.bytes, "tone", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(clip->name, "tone");
    EXPECT_EQ(clip->sampleRate, c.rate);
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_EQ(clip->format, c.format);
    EXPECT_EQ(clip->frames(), c.frames);
    EXPECT_DOUBLE_EQ(clip->duration(), static_cast<double>(c.frames) / c.rate);
    // at() throws when the clip holds fewer samples than listed, so a short clip fails the test
    // instead of being read past its end.
    for (std::size_t i = 0; i < c.firstSamples.size(); ++i) {
      if (c.format == F::Int16)
        EXPECT_EQ(clip->samples16.at(i), static_cast<std::int16_t>(c.firstSamples[i])) << i;
      else
        EXPECT_FLOAT_EQ(clip->samplesFloat.at(i), c.firstSamples[i]) << i;
    }
  }
}

TEST(AudioWav, FloatClipsConvertToInt16) {
  std::string error;
  auto clip = engine::decodeWav(
      riff({chunk("fmt ", fmt(3, 1, 8000, 32)), chunk("data", f32({1.f, -1.f, 0.f, 0.5f}))}), "f", error);
  ASSERT_NE(clip, nullptr) << error;
  // Both signs scale by 32767, so -1 gives -32767 and not -32768; 0.5 gives 16383.5, which rounds
  // up to 16384.
  EXPECT_EQ(clip->toInt16(), (std::vector<std::int16_t>{32767, -32767, 0, 16384}));
}

TEST(AudioWav, RejectsMalformedFilesWithOneLine) {
  const Bytes tone = pcm16({1, 2, 3, 4});
  const Bytes good = riff({chunk("fmt ", fmt(1, 1, 8000, 16)), chunk("data", tone)});
  // Keeps just "RIFF" and the size, with no form type after them.
  Bytes headerOnly(good.begin(), good.begin() + 8);
  Bytes notWave = good;
  // Offset 8 is where "WAVE" stands, after the tag and the size.
  std::memcpy(notWave.data() + 8, "AVI ", 4);
  Bytes shortFmt = fmt(1, 1, 8000, 16);
  // Cuts the last two of the 16 bytes, the bits per sample.
  shortFmt.resize(14);
  // The other fields are kept plausible so that a case fails for the reason it names. Zero
  // channels passes a block size of 2, which would otherwise come out as 0; three channels get
  // three samples, one whole frame; the 24-bit data is two whole frames. The lying block size says
  // 2 where 16-bit stereo needs 4. A chunk size of 0xFFFFFFFF added to an offset in 32 bits would
  // wrap to a small number and seem to fit.
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"truncated header", headerOnly},
      {"not WAVE", notWave},
      {"fmt chunk too short", riff({chunk("fmt ", shortFmt), chunk("data", tone)})},
      {"data chunk longer than the file",
       riff({chunk("fmt ", fmt(1, 1, 8000, 16)), chunk("data", tone, 4000)})},
      {"chunk size near 4 GiB", riff({chunk("fmt ", fmt(1, 1, 8000, 16)), chunk("data", tone, 0xFFFFFFFFu)})},
      {"fmt size runs off the end", riff({chunk("fmt ", fmt(1, 1, 8000, 16), 0xFFFFFFF0u)})},
      {"zero channels", riff({chunk("fmt ", fmt(1, 0, 8000, 16, 2)), chunk("data", tone)})},
      {"three channels", riff({chunk("fmt ", fmt(1, 3, 8000, 16)), chunk("data", pcm16({1, 2, 3}))})},
      {"24-bit unsupported",
       riff({chunk("fmt ", fmt(1, 1, 8000, 24)), chunk("data", Bytes{1, 2, 3, 4, 5, 6})})},
      {"16-bit float", riff({chunk("fmt ", fmt(3, 1, 8000, 16)), chunk("data", tone)})},
      {"compressed format", riff({chunk("fmt ", fmt(2, 1, 8000, 16)), chunk("data", tone)})},
      {"extensible fmt cut short", riff({chunk("fmt ", fmt(0xFFFE, 1, 8000, 16)), chunk("data", tone)})},
      {"sample rate zero", riff({chunk("fmt ", fmt(1, 1, 0, 16)), chunk("data", tone)})},
      {"absurd sample rate", riff({chunk("fmt ", fmt(1, 1, 50000000, 16)), chunk("data", tone)})},
      {"block size lies", riff({chunk("fmt ", fmt(1, 2, 8000, 16, 2)), chunk("data", tone)})},
      {"no fmt chunk", riff({chunk("data", tone)})},
      {"no data chunk", riff({chunk("fmt ", fmt(1, 1, 8000, 16))})},
      {"empty data", riff({chunk("fmt ", fmt(1, 1, 8000, 16)), chunk("data", {})})},
      {"two fmt chunks",
       riff({chunk("fmt ", fmt(1, 1, 8000, 16)), chunk("fmt ", fmt(1, 2, 8000, 16)), chunk("data", tone)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(engine::decodeWav(c.bytes, "bad", error), nullptr);
    EXPECT_NE(error, "");
    // The call with an error string hands its reason back, the one without it logs the reason.
    // Clearing between them leaves only the second call's line to be counted.
    engine::Log::clear();
    EXPECT_EQ(engine::decodeWav(c.bytes, "bad"), nullptr);
    const auto lines = engine::Log::peek();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("'bad'"), std::string::npos) << lines[0].text;
  }
  // The log outlives the test, so the last case's warning is not left in it.
  engine::Log::clear();
}

TEST(AudioWav, EveryCutOfAGoodFileIsRefused) {
  const Bytes good = riff({chunk("LIST", Bytes{1, 2, 3, 4}), chunk("fmt ", fmt(1, 2, 8000, 16)),
                           chunk("data", pcm16({1, 2, 3, 4, 5, 6, 7, 8}))});
  std::string error;
  ASSERT_NE(engine::decodeWav(good, "whole", error), nullptr) << error;
  // The data chunk comes last and claims its full length, so any shorter file lies about it.
  for (std::size_t n = 0; n < good.size(); ++n) {
    // A view of the first n bytes, without a copy.
    const std::span<const std::uint8_t> cut(good.data(), n);
    EXPECT_EQ(engine::decodeWav(cut, "cut", error), nullptr) << "length " << n;
  }
}

TEST(AudioWav, CorruptedBytesNeverGiveAnInconsistentClip) {
  const Bytes good =
      riff({chunk("fmt ", fmt(1, 2, 8000, 16)), chunk("data", pcm16({1, 2, 3, 4, 5, 6, 7, 8}))});
  // A fixed seed: mt19937 gives the same sequence everywhere, so a failing round can be run again.
  std::mt19937 rng(1234);
  int accepted = 0;
  for (int round = 0; round < 4000; ++round) {
    Bytes b = good;
    // One to four bytes are overwritten. A flip may hit the same place twice or write the value
    // already there, so a round can also leave the file as it was.
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < flips; ++i) b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
    std::string error;
    auto clip = engine::decodeWav(b, "noise", error);
    // Refusing a damaged file is fine as long as a reason comes with it; the checks below are for
    // those that were accepted.
    if (!clip) {
      EXPECT_NE(error, "");
      continue;
    }
    ++accepted;
    ASSERT_TRUE(clip->channels == 1 || clip->channels == 2);
    const std::size_t stored =
        clip->format == engine::SampleFormat::Int16 ? clip->samples16.size() : clip->samplesFloat.size();
    // Only whole frames are kept: a stereo clip of 4 frames stores exactly 8 samples, so code that
    // walks it by frame stays within the vector.
    ASSERT_EQ(stored, clip->frames() * static_cast<std::size_t>(clip->channels));
    ASSERT_GT(clip->frames(), 0u);
    // Never more samples than the bytes could hold.
    ASSERT_LE(stored, b.size());
  }
  // Flips in the sample bytes leave a valid file, so some must still decode.
  EXPECT_GT(accepted, 0);
}

class AudioClipLoading : public testsupport::EngineTest {
 protected:
  // Creates the folders on the way. The stream is a temporary, closed at the end of its statement,
  // so the file is complete on disk before a test resizes it or the service opens it.
  void writeBytes(const std::string& relative, const Bytes& bytes) {
    auto p = contentDir_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(AudioClipLoading, LoadsFromTheSoundsFolderOnce) {
  writeBytes("Sounds/tap.wav", riff({chunk("fmt ", fmt(1, 1, 8000, 16)), chunk("data", pcm16({7, 8}))}));
  auto& audio = eng().service<engine::Audio>();
  engine::Log::clear();
  auto first = audio.clip("tap");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name, "tap");
  EXPECT_EQ(first->samples16, (std::vector<std::int16_t>{7, 8}));
  // Cached: the file going away does not matter any more.
  std::filesystem::remove(contentDir_ / "Sounds/tap.wav");
  // Compares pointers: the second call gives the very same clip, not an equal one decoded again.
  EXPECT_EQ(audio.clip("tap"), first);
  EXPECT_EQ(warnings(), 0u);
}

TEST_F(AudioClipLoading, MissingBadAndUnsafeNamesWarnOncePerName) {
  writeBytes("Sounds/broken.wav", riff({chunk("fmt ", fmt(1, 1, 8000, 24)), chunk("data", Bytes{1, 2, 3})}));
  // Too large to be a sound of ours: refused from its size, before anything is read.
  writeBytes("Sounds/huge.wav", riff({chunk("fmt ", fmt(1, 1, 8000, 16)), chunk("data", pcm16({1, 2}))}));
  // One byte above the limit, with a valid header at the front.
  std::filesystem::resize_file(contentDir_ / "Sounds/huge.wav", engine::kMaxWavBytes + 1);
  auto& audio = eng().service<engine::Audio>();
  for (const std::string name : {"missing", "broken", "huge", "../escape", ""}) {
    SCOPED_TRACE(name);
    engine::Log::clear();
    // Three calls and one warning: a failure is remembered by name, so a sound asked for again and
    // again does not fill the log.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(audio.clip(name), nullptr);
    EXPECT_EQ(warnings(), 1u);
    // Nothing at any other level was logged either.
    EXPECT_EQ(engine::Log::peek().size(), 1u);
  }
}

// Many large sounds cost no more than the bound on all of them: each file within its own limit
// loads until the next would pass the total, which is left out with one line.
TEST_F(AudioClipLoading, TheSoundsTogetherStayWithinTheirBound) {
  const std::uint32_t dataBytes = 12u * 1024u * 1024u;  // 12 MB of 16-bit samples a file
  // The sizes said in full; the samples are the zeros the file is grown with.
  const Bytes format = chunk("fmt ", fmt(1, 1, 44100, 16));
  // The header is 44 bytes, and its RIFF size is written by hand because the data is not there
  // yet: 4 for "WAVE", 24 for the fmt chunk, 8 for the data header and 12582912 of samples,
  // 12582948 together. It has to match the size the file is grown to below, or the clip would be
  // refused as malformed and not for the total.
  const Bytes header = riff({format, chunk("data", Bytes{}, dataBytes)},
                            static_cast<std::uint32_t>(4 + format.size() + 8 + dataBytes));
  for (int n = 0; n < 13; ++n) {
    const std::string file = "Sounds/big" + std::to_string(n) + ".wav";
    writeBytes(file, header);
    std::filesystem::resize_file(contentDir_ / file, header.size() + dataBytes);
  }
  auto& audio = eng().service<engine::Audio>();
  engine::Log::clear();
  std::size_t held = 0, loaded = 0;
  for (int n = 0; n < 13; ++n)
    if (auto clip = audio.clip("big" + std::to_string(n))) {
      ++loaded;
      held += clip->bytes();
    }
  // Two files fit and the third would pass the total, which leaves 13 - 2 = 11 refused. These
  // counts depend on dataBytes and kMaxSoundBytes, so a change to either may need new numbers
  // here.
  EXPECT_EQ(loaded, 2u);
  EXPECT_LE(held, engine::kMaxSoundBytes);
  EXPECT_EQ(warnings(), 11u) << "one line for each sound left out";
}

}  // namespace
