#pragma once
// The game's sound effects, made from code. The same descriptions write content/Sounds/*.wav
// (tools/soundgen) and, where the download must stay small, make the clips in memory instead of
// shipping the files: both give the same samples.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"

namespace engine {
class Audio;
}

// The name of every clip made here (its file is Sounds/<name>.wav), in a fixed order.
const std::vector<std::string>& gameSoundNames();
// The clip's mono 16-bit samples at engine::synth::kRate; empty for a name not made here.
engine::synth::Samples makeGameSoundSamples(const std::string& name);
// The same as a clip; null for a name not made here.
engine::AudioClipPtr makeGameSound(const std::string& name);
// The module makes these clips from code rather than reading their files.
void useMadeGameSounds(engine::Audio& audio);
