/*
 * Works out how canvas units map to screen pixels, and what the groups above an object add up to.
 * Scale, size and the landscape choice all start from the safe rect and are computed afresh on
 * each call, so a change of screen shows at once. Canvases enter a shared list when they wake and
 * leave it in their destructor.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/EventSystem.h"

namespace engine {

glm::vec2 uiScreenSize() {
  if (Engine* e = Engine::currentOrNull())
    return {static_cast<float>(e->input().screenWidth()), static_cast<float>(e->input().screenHeight())};
  return {1080.f, 1920.f};
}

UiRect uiSafeRect() {
  const glm::vec2 screen = uiScreenSize();
  Engine* e = Engine::currentOrNull();
  if (!e) return {0.f, 0.f, screen.x, screen.y};
  const glm::vec4 in = e->input().safeInsets();
  // Insets that would leave nothing are ignored rather than folding the UI to a point.
  if (in.x + in.z >= screen.x * 0.5f || in.y + in.w >= screen.y * 0.5f) return {0.f, 0.f, screen.x, screen.y};
  // x and y are the insets at the rect's origin, z and w those at the far sides. On a 1080 by 1920
  // screen, insets of y = 100 and w = 60 give a rect at 0, 100 of 1080 by 1760.
  return {in.x, in.y, screen.x - in.x - in.z, screen.y - in.y - in.w};
}

float Canvas::scaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
  constexpr float kTiny = 1e-6f;
  // A ratio of zero or less has no usable logarithm, so such sizes fall back to a scale of 1.
  if (screen.x <= 0.f || screen.y <= 0.f || reference.x <= 0.f || reference.y <= 0.f) return 1.f;
  match = std::clamp(match, 0.f, 1.f);
  const float logW = std::log2(screen.x / reference.x);
  const float logH = std::log2(screen.y / reference.y);
  // For a 2160 by 1920 screen, a 1080 by 1920 reference and match 0.5, the logs are 1 and 0, the
  // blend is 0.5 and the scale about 1.41. The floor keeps size() from dividing by zero.
  return std::max(kTiny, std::exp2(logW + (logH - logW) * match));
}

float Canvas::expandScaleFor(glm::vec2 screen, glm::vec2 reference) {
  if (screen.x <= 0.f || screen.y <= 0.f || reference.x <= 0.f || reference.y <= 0.f) return 1.f;
  // 1440 by 1920 against 1080 by 1920 gives ratios of 1.33 and 1, so the scale is 1 and the canvas
  // becomes 1440 units wide.
  return std::max(1e-6f, std::min(screen.x / reference.x, screen.y / reference.y));
}

bool Canvas::landscapeFor(glm::vec2 screen) const {
  // A square screen counts as portrait.
  return landscapeReferenceResolution.x > 0.f && landscapeReferenceResolution.y > 0.f && screen.x > screen.y;
}

bool Canvas::landscape() const { return landscapeFor(uiSafeRect().size()); }

glm::vec2 Canvas::reference() const {
  return landscape() ? landscapeReferenceResolution : referenceResolution;
}

float Canvas::scaleFactor() const {
  // The same safe size picks the reference and sets the scale, so the two cannot disagree.
  const glm::vec2 screen = uiSafeRect().size();
  const glm::vec2 ref = landscapeFor(screen) ? landscapeReferenceResolution : referenceResolution;
  return expand ? expandScaleFor(screen, ref) : scaleFor(screen, ref, matchWidthOrHeight);
}

glm::vec2 Canvas::size() const { return uiSafeRect().size() / scaleFactor(); }

namespace {
std::vector<Canvas*>& canvasList() {
  // Holds plain pointers without owning them, which is why the destructor must take a canvas out.
  static std::vector<Canvas*> list;
  return list;
}
}  // namespace

const std::vector<Canvas*>& Canvas::awakeCanvases() { return canvasList(); }

Canvas::~Canvas() {
  if (!listed_) return;
  auto& list = canvasList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::awake() {
  // Guards against a second entry if awake runs again.
  if (!listed_) {
    canvasList().push_back(this);
    listed_ = true;
  }
  if (Engine* e = Engine::currentOrNull()) {
    // Asking for a service is enough to bring it up; the results are not needed here.
    e->service<EventSystem>();
    e->service<CanvasDrawList>();
  }
}

void Canvas::registerType(ComponentRegistry& r) {
  r.add<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("landscapeReferenceResolution", &Canvas::landscapeReferenceResolution)
      .field("expand", &Canvas::expand);
}

void CanvasGroup::registerType(ComponentRegistry& r) {
  r.add<CanvasGroup>("CanvasGroup")
      .field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

Canvas* rootCanvasOf(const GameObject& object) {
  Canvas* top = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().getComponent<Canvas>()) top = c;
  return top;
}

GroupState GroupState::with(const GameObject& object) const {
  GroupState s = *this;
  for (auto* g : object.getComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    // Alphas multiply and flags combine with "and", so the order of the walk does not matter: two
    // groups at 0.5 give 0.25, and one false flag settles the result.
    s.alpha *= std::clamp(g->alpha, 0.f, 1.f);
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
  }
  return s;
}

GroupState groupStateOf(const GameObject& object) {
  GroupState s;
  for (const Transform* t = &object.transform(); t; t = t->parent()) s = s.with(t->gameObject());
  return s;
}

}  // namespace engine
