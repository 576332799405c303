// Any JSON as content: built as a template and loaded as a scene into an engine with the whole
// game installed, then run for a few frames. Bad content may be refused with log lines; it must
// never crash, hang or corrupt memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Var.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzSupport.h"
#include "kit/KyKit.h"

namespace {
const std::filesystem::path& data() {
  static const auto dir = fuzzsupport::scratchDir("templates-data");
  return dir;
}
const std::filesystem::path& content() {
  static const auto dir = fuzzsupport::contentOverlay("templates-content", {"Scenes"});
  return dir;
}

// The game keeps some state in statics; each input starts from a fresh process's.
void freshProcess() {
  KyKit::resetKit();
  Var::interstitial_show_count = 0;
  Var::did_see_main_menu = false;
  fuzzsupport::quietLog();
  fuzzsupport::wipe(data());
}

void run(engine::Engine& engine, int frames) {
  for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.frame(1.f / 60.f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string text = fuzzsupport::bytesOf(bytes, size);
  {
    freshProcess();
    auto engine = fuzzsupport::gameEngine(data(), content());
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_discarded()) {
      engine::Template tpl;
      tpl.path = "Fuzz/Input";
      tpl.name = "Input";
      tpl.root = doc;
      engine->world().instantiate(tpl);
      run(*engine, 3);
      for (auto* root : engine->world().rootObjects()) engine->world().destroy(*root);
      run(*engine, 1);
    }
  }
  {
    freshProcess();
    fuzzsupport::writeFile(content() / "Scenes" / "FuzzInput.json", text);
    auto engine = fuzzsupport::gameEngine(data(), content());
    if (engine->world().loadSceneNow("FuzzInput")) run(*engine, 3);
  }
  return 0;
}
