#pragma once
// Two-state looks: one child object shown for "on", another for "off".
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// The look of an on/off control such as the sound switch.
class Ky_Toggle_Btn : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef activeToggle;
  engine::ObjRef inactiveToggle;

  // Exactly one look is active afterwards.
  void setActiveState(bool active);
};

// The same visual for a generic state.
class Ky_Start : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  int index = 0;  // kept for the content; nothing reads it
  engine::ObjRef activeState;
  engine::ObjRef inactiveState;

  void refreshState(bool active);
};

// Hides both looks, then shows the one for the state.
void showStateLook(engine::GameObject* on, engine::GameObject* off, bool active);
