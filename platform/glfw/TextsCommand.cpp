/*
 * Registers an automation command that runs the canvas's text items through the renderer's own
 * fonts and layout and answers in JSON. Each call starts from the current draw list and keeps
 * nothing for the next.
 */
#include "platform/glfw/TextsCommand.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasDrawList.h"
#include "platform/gles/Font.h"
#include "platform/gles/Renderer.h"

namespace {
using Json = engine::Automation::Json;

// Rounds to two decimals, so 12.3456 is reported as 12.35.
double tidy(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }
}  // namespace

void addTextsCommand(engine::Automation& automation, engine::Engine& engine, render::Renderer& renderer) {
  // The handler holds both references, so the engine and renderer must outlive any call to it.
  automation.addCommand(
      "texts",
      [&engine, &renderer](const std::vector<std::string>& args) -> Json {
        if (!args.empty()) throw std::invalid_argument("usage: texts");
        Json list = Json::array();
        auto* canvas = engine.findService<engine::CanvasDrawList>();
        // Without a canvas the answer is an empty list, not an error.
        if (!canvas) return Json{{"texts", list}};
        for (const engine::UiDrawItem& item : canvas->items()) {
          if (item.kind != engine::UiDrawKind::Text || item.text.empty()) continue;
          render::Font* font = renderer.textFont(item.font);
          if (!font || !font->loaded()) continue;
          const auto quads = render::layoutText(*font, item.text, item.rect, item.fontSize, item.alignment);
          // front() below needs at least one quad.
          if (quads.empty()) continue;
          // Starting from a real quad, not zero, keeps the origin from stretching the box.
          glm::vec2 lo = quads.front().min, hi = quads.front().max;
          for (const render::TextQuad& q : quads) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
          }
          list.push_back(
              Json{{"path", item.object ? item.object->path() : std::string()},
                   {"text", item.text},
                   {"lines", render::lineCount(*font, item.text, item.rect.w, item.fontSize)},
                   {"rect", {tidy(item.rect.x), tidy(item.rect.y), tidy(item.rect.w), tidy(item.rect.h)}},
                   {"ink", {tidy(lo.x), tidy(lo.y), tidy(hi.x - lo.x), tidy(hi.y - lo.y)}},
                   {"alpha", tidy(item.color.w)}});
        }
        return Json{{"texts", list}};
      },
      "texts");
}
