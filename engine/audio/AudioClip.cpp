/*
 * Turns the bytes of a WAV file into an AudioClip. loadWavFile reads the file and hands its bytes
 * to the two-argument decodeWav, which logs any failure reported by the three-argument one that
 * does the work. That one walks the chunks, has readFormat check the fmt chunk and keeps the data
 * chunk as a view into the input. Samples are converted only after the walk, so the two chunks may
 * come in either order. Float files stay float; 8 and 16 bit files both become 16 bit.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <system_error>

#include "engine/core/BoundedRead.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Little-endian reads over a span; every read is bounds-checked by its caller's offsets.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Each byte is widened before its shift: a plain byte would be promoted to int, and a top byte of
// 0x80 or more shifted by 24 would run into the sign bit.
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Format {
  std::uint16_t code = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// Fills error and returns nothing at the first rule the chunk breaks. A Format that does come back
// has one or two channels and a blockAlign of at least 1, which decodeWav relies on when it
// divides by it.
std::optional<Format> readFormat(std::span<const std::uint8_t> body, std::string& error) {
  if (body.size() < 16) {
    error = "fmt chunk too short";
    return std::nullopt;
  }
  Format f;
  f.code = u16(body, 0);
  f.channels = u16(body, 2);
  const std::uint32_t rate = u32(body, 4);
  f.blockAlign = u16(body, 12);
  f.bits = u16(body, 14);
  if (f.code == kFormatExtensible) {
    // The real format is the first two bytes of the sub-format GUID at offset 24.
    if (body.size() < 40) {
      error = "extensible fmt chunk too short";
      return std::nullopt;
    }
    f.code = u16(body, 24);
  }
  if (f.code != kFormatPcm && f.code != kFormatFloat) {
    error = "unsupported sample format " + std::to_string(f.code);
    return std::nullopt;
  }
  if (f.channels < 1 || f.channels > 2) {
    error = "unsupported channel count " + std::to_string(f.channels);
    return std::nullopt;
  }
  // Tested while still unsigned: a rate such as 4000000000 would turn negative as an int.
  if (rate < static_cast<std::uint32_t>(kMinSampleRate) ||
      rate > static_cast<std::uint32_t>(kMaxSampleRate)) {
    error = "sample rate " + std::to_string(rate) + " out of range";
    return std::nullopt;
  }
  f.sampleRate = static_cast<int>(rate);
  const bool pcmOk = f.code == kFormatPcm && (f.bits == 8 || f.bits == 16);
  const bool floatOk = f.code == kFormatFloat && f.bits == 32;
  if (!pcmOk && !floatOk) {
    error = "unsupported " + std::to_string(f.bits) + "-bit samples";
    return std::nullopt;
  }
  // 16-bit stereo has to give 2 * 16 / 8 = 4. This match keeps decodeWav's sample loops inside the
  // data, as they step by channels and bits while the frame count comes from blockAlign.
  if (f.blockAlign != f.channels * f.bits / 8) {
    error = "block size " + std::to_string(f.blockAlign) + " does not match the format";
    return std::nullopt;
  }
  return f;
}

}  // namespace

// 88200 stored samples in stereo are 44100 frames. A clip with no channels set has none, which
// also avoids a division by zero.
std::size_t AudioClip::frames() const {
  if (channels <= 0) return 0;
  const std::size_t n = format == SampleFormat::Int16 ? samples16.size() : samplesFloat.size();
  return n / static_cast<std::size_t>(channels);
}

double AudioClip::duration() const {
  return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
}

std::vector<std::int16_t> AudioClip::toInt16() const {
  if (format == SampleFormat::Int16) return samples16;
  std::vector<std::int16_t> out;
  out.reserve(samplesFloat.size());
  // Scaling by 32767 keeps 1.0 within the 16-bit range; -1.0 becomes -32767, and 0.5 rounds from
  // 16383.5 to 16384.
  for (float s : samplesFloat)
    out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)));
  return out;
}

std::shared_ptr<AudioClip> decodeWav(std::span<const std::uint8_t> bytes, const std::string& name,
                                     std::string& error) {
  error.clear();
  if (bytes.size() > kMaxWavBytes) {
    error = "file too large";
    return nullptr;
  }
  if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return nullptr;
  }
  std::optional<Format> format;
  std::span<const std::uint8_t> data;
  bool haveData = false;
  std::size_t at = 12;
  // Walk the chunks; sizes are checked against what is left before anything is read.
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = u32(bytes, at + 4);
    // A 5-byte chunk at 12 has its body at 20 and, with the pad, the next header at 26.
    const std::size_t bodyAt = at + 8;
    const std::size_t left = bytes.size() - bodyAt;
    // Comparing with what is left, instead of adding size to an offset, cannot overflow even for a
    // size near 4 GiB.
    if (size > left) {
      error = "chunk '" + std::string(reinterpret_cast<const char*>(bytes.data() + at), 4) +
              "' runs past the end of the file";
      return nullptr;
    }
    const auto body = bytes.subspan(bodyAt, size);
    // Chunks with other tags are skipped. So is a second data chunk, while a second fmt chunk is
    // an error.
    if (tagIs(bytes, at, "fmt ")) {
      if (format) {
        error = "two fmt chunks";
        return nullptr;
      }
      format = readFormat(body, error);
      if (!format) return nullptr;
    } else if (tagIs(bytes, at, "data") && !haveData) {
      data = body;
      haveData = true;
    }
    // Chunks are padded to an even size; the pad may be missing after the last one.
    at = bodyAt + size + (size & 1u);
  }
  if (!format) {
    error = "no fmt chunk";
    return nullptr;
  }
  if (!haveData) {
    error = "no data chunk";
    return nullptr;
  }
  const auto block = static_cast<std::size_t>(format->blockAlign);
  // 10 bytes with a block of 4 make 2 frames, and the last 2 bytes are ignored.
  const std::size_t frames = data.size() / block;  // a trailing partial frame is dropped
  if (frames == 0) {
    error = "no samples";
    return nullptr;
  }

  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = format->sampleRate;
  clip->channels = format->channels;
  const std::size_t count = frames * static_cast<std::size_t>(format->channels);
  if (format->code == kFormatFloat) {
    clip->format = SampleFormat::Float32;
    clip->samplesFloat.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t raw = u32(data, i * 4);
      float s;
      std::memcpy(&s, &raw, sizeof s);
      // The finite test comes first because clamp would let a NaN through.
      clip->samplesFloat[i] = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
    }
  } else {
    clip->format = SampleFormat::Int16;
    clip->samples16.resize(count);
    // 16-bit samples keep their bits, so 0xFFFF reads as -1. 8-bit ones are centred and widened: 0
    // becomes -32768, 128 becomes 0 and 255 becomes 32512.
    if (format->bits == 16) {
      for (std::size_t i = 0; i < count; ++i)
        clip->samples16[i] = static_cast<std::int16_t>(u16(data, i * 2));
    } else {
      // 8-bit WAV samples are unsigned around 128.
      for (std::size_t i = 0; i < count; ++i)
        clip->samples16[i] = static_cast<std::int16_t>((data[i] - 128) * 256);
    }
  }
  return clip;
}

std::shared_ptr<AudioClip> decodeWav(std::span<const std::uint8_t> bytes, const std::string& name) {
  std::string error;
  auto clip = decodeWav(bytes, name, error);
  if (!clip) Log::warning("audio: clip '" + name + "': " + error);
  return clip;
}

std::shared_ptr<AudioClip> loadWavFile(const std::filesystem::path& file, const std::string& name) {
  // Only a regular file, read without waiting and never past the limit.
  std::string text, error;
  switch (readBoundedRegularFile(file, static_cast<std::size_t>(kMaxWavBytes), text, error)) {
    case FileRead::Ok:
      break;
    case FileRead::Missing:
      Log::warning("audio: no clip '" + name + "' (" + file.string() + ")");
      return nullptr;
    case FileRead::TooLarge:
      Log::warning("audio: clip '" + name + "': file too large (" + error + ")");
      return nullptr;
    case FileRead::NotRegular:
    case FileRead::Failed:
      Log::warning("audio: clip '" + name + "': cannot read " + error);
      return nullptr;
  }
  // The view into text only has to last for this call, since the clip gets its own samples.
  return decodeWav(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), name);
}

}  // namespace engine
