#pragma once
// A sound loaded into memory: interleaved samples at one rate. Clips come from WAV files in the
// content folder (Sounds/<name>.wav) or are made in memory by tools and tests.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class SampleFormat { Int16, Float32 };

struct AudioClip {
  std::string name;
  int sampleRate = 0;
  int channels = 0;
  SampleFormat format = SampleFormat::Int16;
  // Interleaved; only the vector of the clip's format is filled.
  std::vector<std::int16_t> samples16;
  std::vector<float> samplesFloat;

  // Sample frames (one sample per channel each).
  std::size_t frames() const;
  double duration() const;
  // Bytes its samples take in memory.
  std::size_t bytes() const {
    return samples16.size() * sizeof(std::int16_t) + samplesFloat.size() * sizeof(float);
  }
  // The samples as 16-bit, whatever the stored format: what most sound APIs take.
  std::vector<std::int16_t> toInt16() const;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Files larger than this are refused before they are read: a minute and a half of CD sound.
inline constexpr std::uintmax_t kMaxWavBytes = 16u * 1024u * 1024u;
// All the clips an engine holds at once, decoded: the game's own take well under 1 MB.
inline constexpr std::size_t kMaxSoundBytes = 32u * 1024u * 1024u;

// Decodes a RIFF/WAVE file held in memory: PCM 8 and 16 bit, IEEE float 32 bit, mono or stereo.
// Null and the reason in error when the bytes are not such a file; never reads past the span.
std::shared_ptr<AudioClip> decodeWav(std::span<const std::uint8_t> bytes, const std::string& name,
                                     std::string& error);
// The same, logging one warning naming the clip when it fails.
std::shared_ptr<AudioClip> decodeWav(std::span<const std::uint8_t> bytes, const std::string& name);
// Reads and decodes a file; one warning when it is missing, too large or malformed.
std::shared_ptr<AudioClip> loadWavFile(const std::filesystem::path& file, const std::string& name);

}  // namespace engine
