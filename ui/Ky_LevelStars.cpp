/*
 * Colours up to three star labels by how many were earned, and brings each earned one in through a
 * tween sequence of its own. A sequence waits its turn, plays its sound and then springs the star
 * from nothing to full size. The sequences are targeted at the star's object, which is how a later
 * show() finds and stops them.
 */
#include "ui/Ky_LevelStars.h"

#include <array>
#include <string>

#include "base/Accessibility.h"
#include "base/Ky_Sound_Manager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/tween/Tweens.h"

namespace {
const glm::vec4 kEarned{1.f, 0.78f, 0.2f, 1.f};
const glm::vec4 kDim{0.18f, 0.2f, 0.27f, 0.25f};
// Rising paint sounds, one per star.
constexpr std::array<const char*, 3> kPopSounds{"paint_1", "paint_3", "paint_5"};
}  // namespace

void Ky_LevelStars::show(std::optional<int> stars) {
  // An empty count is stored as 0 and hides the object. The loop still runs, so pops left from an
  // earlier show are stopped.
  shown_ = stars.value_or(0);
  gameObject().setActive(stars.has_value());
  const std::array<engine::Text*, 3> all{star1.get(), star2.get(), star3.get()};
  auto& tw = engine::Tweens::get();
  for (int i = 0; i < 3; ++i) {
    engine::Text* s = all[static_cast<std::size_t>(i)];
    if (!s) continue;
    engine::GameObject& o = s->gameObject();
    tw.killTarget(o);
    const bool earned = i < shown_;
    s->color = earned ? kEarned : kDim;
    if (!earned) {
      o.transform().setLocalScale(glm::vec3(1.f));
      continue;
    }
    o.transform().setLocalScale(glm::vec3(0.f));
    const char* sound = kPopSounds[static_cast<std::size_t>(i)];
    const bool cut = accessibility::reducedMotion();  // each star appears at its moment, unsprung
    engine::ObjRef star(&o);
    // Star i waits 0.6 + 0.3 * i seconds, so the three start at 0.6, 0.9 and 1.2.
    auto& seq = tw.sequence()
                    .target(o)
                    .appendInterval(kFirstDelay + kStagger * static_cast<float>(i))
                    .appendCallback([sound, star, cut] {
                      if (auto* m = Ky_Sound_Manager::Instance()) m->playSound(sound);
                      if (cut && star) star->transform().setLocalScale(glm::vec3(1.f));
                    });
    if (!cut)
      seq.append(tw.scaleLocal(o, glm::vec3(1.f), kPopSeconds).ease(engine::Ease::OutElastic, 1.f, 0.5f));
  }
}

void Ky_LevelStars::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_LevelStars>("Ky_LevelStars")
      .field("star1", &Ky_LevelStars::star1)
      .field("star2", &Ky_LevelStars::star2)
      .field("star3", &Ky_LevelStars::star3);
}
