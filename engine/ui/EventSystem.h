#pragma once
// Turns this frame's touches and mouse into UI events: what lies under a pointer, pointer
// down / up to handlers, and clicks on buttons. Made with engine.service<EventSystem>(); it
// runs right after input is sampled, before any update.
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

class Engine;
class GameObject;
class Button;
struct PointerGesture;

class EventSystem {
 public:
  static constexpr int kMousePointer = -1;
  static constexpr int kSimulatedPointer = -2;  // presses made by the automation interface
  static constexpr int kKeyboardPointer = -3;   // presses of the focused control by Enter or Space

  explicit EventSystem(Engine& engine);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // Every widget with a raycast target under the point (screen pixels), topmost first. Groups
  // that do not block raycasts hide their branch; alpha does not matter.
  std::vector<GameObject*> raycastAll(glm::vec2 screenPoint) const;
  GameObject* raycastTop(glm::vec2 screenPoint) const;

  // The mouse is over a widget (false until the mouse has been seen at all).
  bool isPointerOverGameObject() const;
  // That finger (a touch this frame, or one still held) is over a widget; kMousePointer asks
  // about the mouse.
  bool isPointerOverGameObject(int pointerId) const;
  // This frame's gesture (Input::gesture) rests on a widget: it is the widget's, not the game's.
  // False when the engine has no event system.
  static bool isOverWidget(Engine& engine, const PointerGesture& gesture);

  // A pointer goes down / comes up at a point. The frame hook feeds these from the input;
  // a cancelled pointer comes up without a click.
  void pointerDown(int pointerId, glm::vec2 screenPoint);
  void pointerUp(int pointerId, glm::vec2 screenPoint, bool canceled = false);
  void pointerMove(int pointerId, glm::vec2 screenPoint);
  bool isPressed(int pointerId) const;

  // A press and release at a point, handled with the next frame's input.
  void queueClick(glm::vec2 screenPoint);

  // This frame's touches in their order, then the mouse, then queued clicks.
  void processInput();

  // Something drawn over the whole UI that no pointer gets past while it shows (a video ad):
  // its name while it covers the screen, "" otherwise. No control counts as pressable then.
  void setScreenCover(std::function<std::string()> cover) { cover_ = std::move(cover); }
  std::string screenCover() const { return cover_ ? cover_() : std::string(); }

 private:
  struct Pointer {
    int id = 0;
    glm::vec2 position{0.f};
    glm::vec2 pressPosition{0.f};
    ObjRef pressReceiver;  // nearest PointerHandler object at the press
    Ref<Button> pressButton;
  };
  Pointer* find(int id);
  const Pointer* find(int id) const;

  Engine& engine_;
  int hook_ = 0;
  std::vector<Pointer> pointers_;  // pointers held down
  std::vector<glm::vec2> queuedClicks_;
  bool mouseSeen_ = false;
  std::function<std::string()> cover_;
};

}  // namespace engine
