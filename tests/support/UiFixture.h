#pragma once
// A fresh engine with the UI components registered and helpers to lay out boxes on a canvas
// and to press them with the mouse or a finger.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Ui.h"
#include "support/EngineFixture.h"

namespace testsupport {

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::registerUiComponents();
  }

 public:  // table cases change the scene through these
  void setScreen(int width, int height) { eng().input().setScreen(width, height, 0.f); }
  engine::EventSystem& events() { return eng().service<engine::EventSystem>(); }

  engine::GameObject& canvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto& o = world().createObject(name);
    o.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return o;
  }
  // A box placed by its bottom-left corner and size in the parent's units.
  engine::GameObject& box(engine::GameObject& parent, const std::string& name, engine::UiRect r,
                          bool image = true) {
    auto& o = world().createObject(name, &parent);
    auto& rt = o.addComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = glm::vec2(0.f);
    rt.pivot = glm::vec2(0.f);
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.w, r.h};
    if (image) o.addComponent<engine::Image>();
    return o;
  }
  engine::Button& button(engine::GameObject& parent, const std::string& name, engine::UiRect r) {
    return box(parent, name, r).addComponent<engine::Button>();
  }
  // A panel that fills its parent.
  engine::GameObject& panel(engine::GameObject& parent, const std::string& name) {
    auto& o = world().createObject(name, &parent);
    o.addComponent<engine::RectTransform>().stretch();
    return o;
  }

  void mouse(bool down, bool up, glm::vec2 at) {
    auto& in = eng().pendingInput();
    in.hasMouse = true;
    in.mousePosition = at;
    in.mouseDown = in.mouseDown || down;
    in.mouseUp = in.mouseUp || up;
  }
  // Press in one frame, let go in the next.
  void mouseClick(glm::vec2 press, glm::vec2 release) {
    mouse(true, false, press);
    frames(1);
    mouse(false, true, release);
    frames(1);
  }
  void touch(int finger, engine::TouchPhase phase, glm::vec2 at) {
    engine::Touch t;
    t.fingerId = finger;
    t.phase = phase;
    t.position = at;
    eng().pendingInput().touches.push_back(t);
  }
};

}  // namespace testsupport
