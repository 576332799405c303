#pragma once
// A sound attached to an object: one clip it plays (and may loop), plus one-shots that overlap
// it. A source on an inactive object, or a disabled source, plays nothing; disabling or
// destroying it stops everything it plays.
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  static void registerType(ComponentRegistry& r);

  // Starts the clip from the beginning, replacing this source's own voice (not its one-shots).
  void play();
  // Stops the clip and every one-shot of this source.
  void stop();
  // The clip or any one-shot of this source is still sounding.
  bool isPlaying() const;
  // A second voice beside whatever plays: never loops, volume is volume() * volumeScale.
  void playOneShot(const std::string& clip, float volumeScale = 1.f);

  const std::string& clip() const { return clip_; }
  // A different clip stops the one playing.
  void setClip(const std::string& clip);
  float volume() const { return volume_; }
  // Also changes what plays now.
  void setVolume(float volume);
  bool loop() const { return loop_; }
  // Takes effect at the next play().
  void setLoop(bool loop) { loop_ = loop; }
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  struct OneShot {
    Voice voice;
    float scale;
  };
  Audio* audio() const;
  void prune();
  void stopAll(Audio& audio);

  std::string clip_;
  float volume_ = 1.f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  Voice voice_ = 0;
  std::vector<OneShot> oneShots_;
};

// Registers AudioSource (fields clip, volume, loop, playOnAwake; methods play, stop).
void registerAudioComponents();

}  // namespace engine
