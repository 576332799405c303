#include "platform/headless/HeadlessApp.h"

#include <chrono>
#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/SaveWriter.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "game/Game.h"
#include "platform/shared/Driver.h"

namespace platform {

int runHeadless(const Options& options, const char* argv0) {
  engine::EngineOptions eo;
  eo.dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
  eo.contentDir = options.contentDir.empty() ? findContentDir(argv0) : options.contentDir;
  eo.seed = options.seedGiven
                ? options.seed
                : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  eo.platform = options.platform;
  eo.screenWidth = options.screenWidth;
  eo.screenHeight = options.screenHeight;
  eo.dpi = options.dpi;

  // Standard output carries the driver's answers only; the log goes to standard error.
  std::ios::sync_with_stdio(false);
  engine::Engine engine(eo);
  game::install(engine);
  if (!engine.world().loadSceneNow(options.scene)) {
    std::cerr << "housecoat: cannot load the first scene '" << options.scene << "' from "
              << eo.contentDir.string() << "\n";
    return 1;
  }
#if defined(__GLIBC__)
  // A level's objects all go at a scene change. Hand the freed pages back then, or the
  // allocator keeps the high-water mark of every house played so far and a long run's
  // resident memory creeps up although what is in use does not.
  engine.world().addSceneLoadedListener([](const std::string&) { malloc_trim(0); });
#endif
  Driver driver(engine, options.dt);
  const int status = driver.run(std::cin, std::cout);
  // Saves made after the last frame reach the disk before the engine is torn down.
  engine.saves().commit();
  return status;
}

}  // namespace platform
