/*
 * Finds the consent popup in the active scene, keeps it across scenes and runs its tick box.
 * getInstance registers and wires the popup once, and ShowPopup goes through it before resetting
 * the tick and filling in the texts. wasAccepted is the only state; Refresh derives the look of
 * the buttons from it, so each change of the tick is followed by Refresh.
 */
#include "kit/KyMoUI.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "kit/KyKit.h"

KyMoUI* KyMoUI::getInstance() {
  // Returning early also keeps the listeners from being added twice; a doubled ClickAccept would
  // flip the tick and flip it straight back.
  if (KyMoUI* registered = instance.get()) return registered;
  auto& world = engine::Engine::current().world();
  // Only components on the root objects themselves are looked at; a popup on a child object is not
  // found.
  for (engine::GameObject* root : world.rootObjects(world.sceneHandle())) {
    KyMoUI* popup = root->getComponent<KyMoUI>();
    if (!popup) continue;
    root->setName(kObjectName);
    world.dontDestroyOnLoad(*root);
    instance = popup;
    // The listeners hold this Ref instead of a raw pointer and test it on each click, so a click
    // does nothing once the Ref is empty.
    engine::Ref<KyMoUI> self(popup);
    if (engine::Button* accept = popup->buttonAccept.get())
      accept->addListener(
          [self] {
            if (self) self->ClickAccept();
          },
          "KyMoUI.ClickAccept");
    if (engine::Button* ok = popup->buttonOk.get())
      ok->addListener(
          [self] {
            if (self) self->ClickOk();
          },
          "KyMoUI.ClickOk");
    if (engine::Text* bottom = popup->textBottom.get())
      if (auto* terms = bottom->gameObject().getComponent<engine::Button>())
        terms->addListener(
            [self] {
              if (self) self->ClickTerms();
            },
            "KyMoUI.ClickTerms");
    break;
  }
  return instance.get();
}

void KyMoUI::ShowPopup() {
  if (KyMoUI* popup = getInstance()) popup->ShowPopupInternal();
}

void KyMoUI::ShowPopupInternal() {
  gameObject().setActive(true);
  wasAccepted = false;
  // Missing text objects are skipped. A key without a message shows as the key itself.
  auto set = [](engine::Text* text, const char* key) {
    if (text) text->text = KyKit::getLocalizedString(key);
  };
  set(textTitle.get(), gdpr_popup_title);
  set(textTop.get(), gdpr_popup_text_top);
  set(textBottom.get(), gdpr_popup_text_bottom);
  if (buttonOk) set(buttonOk->gameObject().getComponentInChildren<engine::Text>(true), gdpr_popup_button_ok);
  if (buttonAccept)
    set(buttonAccept->gameObject().getComponentInChildren<engine::Text>(true), gdpr_popup_button_accept);
  Refresh();
}

void KyMoUI::ClickAccept() {
  wasAccepted = !wasAccepted;
  Refresh();
}

// Leaves wasAccepted as it is; the next ShowPopup clears it.
void KyMoUI::ClickOk() { gameObject().setActive(false); }

void KyMoUI::Refresh() {
  if (buttonOk) buttonOk->interactable = wasAccepted;
  if (!buttonAccept) return;
  // Order matters: the first image is the box that gets coloured, the second the check mark that
  // gets its sprite swapped.
  const auto images = buttonAccept->gameObject().getComponentsInChildren<engine::Image>(true);
  // A box without its check-mark image still shows its colour.
  if (images.size() >= 2) images[1]->sprite = wasAccepted ? checkedOn : checkedOff;
  if (!images.empty()) images[0]->color = wasAccepted ? colorAccepted : colorNotAccepted;
}

void KyMoUI::registerType(engine::ComponentRegistry& r) {
  r.add<KyMoUI>("KyMoUI")
      .field("checkedOn", &KyMoUI::checkedOn)
      .field("checkedOff", &KyMoUI::checkedOff)
      .field("textTitle", &KyMoUI::textTitle)
      .field("textTop", &KyMoUI::textTop)
      .field("textBottom", &KyMoUI::textBottom)
      .field("buttonAccept", &KyMoUI::buttonAccept)
      .field("buttonOk", &KyMoUI::buttonOk)
      .method("ClickAccept", &KyMoUI::ClickAccept)
      .method("ClickOk", &KyMoUI::ClickOk)
      .method("ClickTerms", &KyMoUI::ClickTerms);
}
