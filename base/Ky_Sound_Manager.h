#pragma once
// The game's sound effects by name, and the player's sound switch. One manager lives for the
// whole run; managers of later scenes hand their clip over to it and go.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Ref.h"

class Ky_Sound_Manager : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  static Ky_Sound_Manager* Instance();

  engine::Ref<engine::AudioSource> audio;
  std::vector<std::string> audioSources;  // clip names; a clip's name is its key

  void awake() override;
  void onDestroy() override;

  void playSound(const std::string& filename);
  engine::AudioClipPtr getAudioClipByName(const std::string& filename);
  static bool is_soundEnabled();
  void setSoundEnabled(bool state);

 private:
  static engine::Ref<Ky_Sound_Manager>& instance();
};
