/*
 * Plays the entry of the level-complete screen: btnskip is hidden, the next button springs in
 * after a wait and the ribbon moves to its resting height. The button's sequence ends by calling
 * animate() on the KyNextBtn of the same object, which starts the pulse. With reduced motion the
 * button appears by a cut, and the ribbon and the pulse stay still.
 */
#include "ui/Ky_Level_Ui.h"

#include <vector>

#include "base/Accessibility.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

void Ky_Level_Ui::animate() {
  if (btnskip) btnskip->setActive(false);

  auto& tw = engine::Tweens::get();
  // The screen has room for more buttons; today the next button is the only one.
  const std::vector<engine::Button*> buttons{nextButton.get()};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    engine::Button* button = buttons[i];
    if (!button) continue;
    engine::GameObject& o = button->gameObject();
    const bool isNext = button == nextButton.get();
    o.transform().setLocalScale(glm::vec3(0.f));
    // The next button is at index 0, so it waits 0.5 + 0 + 1 = 1.5 seconds.
    float wait = kButtonDelay + kButtonStagger * static_cast<float>(i);
    if (isNext) wait += kNextButtonExtraDelay;
    auto& seq = tw.sequence().target(o).appendInterval(wait);
    if (accessibility::reducedMotion()) {
      // A cut to full size at the moment the spring would start: shown no later than the spring.
      engine::ObjRef shown(&o);
      seq.appendCallback([shown] {
        if (shown) shown->transform().setLocalScale(glm::vec3(1.f));
      });
    } else {
      seq.append(
          tw.scaleLocal(o, glm::vec3(1.f), kButtonPopSeconds).ease(engine::Ease::OutElastic, 1.f, 0.65f));
    }
    // Appended last, so the pulse begins only once the button has reached full size.
    if (isNext) {
      engine::ObjRef ref(&o);
      seq.appendCallback([ref] {
        if (ref)
          if (auto* pulse = ref->getComponent<KyNextBtn>()) pulse->animate();
      });
    }
  }

  if (topRibbon)
    if (auto* rect = topRibbon->gameObject().getComponent<engine::RectTransform>()) {
      // The height set in the scene is the tween's target, so it is read before the ribbon is
      // moved to 0.
      const float restY = rect->anchoredPosition.y;
      // This leaves the whole method, so a step added after the ribbon would not run with reduced
      // motion.
      if (accessibility::reducedMotion()) return;  // the ribbon stays where it rests
      rect->anchoredPosition = {rect->anchoredPosition.x, 0.f};
      tw.floatTo(
            *rect, [rect] { return rect->anchoredPosition.y; },
            [rect](float y) { rect->anchoredPosition.y = y; }, restY, kRibbonSeconds)
          .ease(engine::Ease::OutElastic, 1.f, 0.5f);
    }
}

void KyNextBtn::animate() {
  if (!content || accessibility::reducedMotion()) return;
  // Minus one loops without end, and Yoyo runs every second pass backwards: half a second to
  // 0.925, half a second back.
  engine::Tweens::get()
      .scaleLocal(*content, glm::vec3(kPulseScale), kPulseSeconds)
      .ease(engine::Ease::InOutSine)
      .loops(-1, engine::LoopType::Yoyo);
}

void Ky_Level_Ui::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_Level_Ui>("Ky_Level_Ui")
      .field("topRibbon", &Ky_Level_Ui::topRibbon)
      .field("nextButton", &Ky_Level_Ui::nextButton)
      .field("btnskip", &Ky_Level_Ui::btnskip)
      .method("animate", &Ky_Level_Ui::animate);
}

void KyNextBtn::registerType(engine::ComponentRegistry& r) {
  r.add<KyNextBtn>("KyNextBtn").field("content", &KyNextBtn::content).method("animate", &KyNextBtn::animate);
}
