// The level list and the banned list of the game settings, as any text, through the level
// picker. Input: the first line is the level, then the level list, a line "----", the banned
// list. Whatever the lists say, the picker gives four walls that can be built.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzSupport.h"
#include "game/KyGameManager.h"
#include "kit/KyKit.h"

namespace {
engine::Engine& engineOnScratch() {
  static const auto dir = fuzzsupport::scratchDir("houses");
  static auto engine = fuzzsupport::gameEngine(dir, fuzzsupport::contentDir());
  return *engine;
}

struct Input {
  int level = 12;
  std::string levels, banned;
};

Input split(const std::string& text) {
  Input in;
  const auto eol = text.find('\n');
  const std::string first = text.substr(0, eol);
  char* end = nullptr;
  const long n = std::strtol(first.c_str(), &end, 10);
  // Levels past a few thousand play as any other drawn level; keep the draw's input realistic.
  if (end != first.c_str()) in.level = static_cast<int>(n % 5000);
  if (eol == std::string::npos) return in;
  const std::string rest = text.substr(eol + 1);
  const auto sep = rest.find("\n----\n");
  in.levels = rest.substr(0, sep);
  if (sep != std::string::npos) in.banned = rest.substr(sep + 6);
  return in;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Input in = split(fuzzsupport::bytesOf(data, size));
  auto& engine = engineOnScratch();
  fuzzsupport::quietLog();
  engine.random().setSeed(11);
  engine.prefs().deleteAll();

  UlmaroInternal::RemoteConfig config;
  config.game_settings.levels_from_launchcer = in.levels;
  config.game_settings.banned_walls = in.banned;
  KyKit::setRemoteConfig(config);

  auto& holder = engine.world().createObject("Picker");
  auto& picker = holder.addComponent<KyGameManager>();
  picker.level = in.level;
  const auto walls = picker.getHouseWalls();
  if (walls.size() != 4) fuzzsupport::broken("a house has four walls");
  for (const auto& path : walls)
    if (!engine::Resources::isSafePath(path) || !engine.resources().tryLoad(path))
      fuzzsupport::broken("the picker gave a wall that cannot be built");
  // A drawn house is kept for a relaunch: asking again gives the same one.
  if (in.level > 11 && picker.getHouseWalls() != walls)
    fuzzsupport::broken("the same level gave another house");

  // Gone at once, without a frame: a frame would start the controller on a scene it is not in.
  engine.world().destroy(holder);
  engine.world().endFrame();
  KyKit::resetRemoteConfig();
  return 0;
}
