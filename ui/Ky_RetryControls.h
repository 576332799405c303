#pragma once
// The HUD's two retry controls: start the wall again, take the last swipe back. Each is pressable
// only when the controller says it can act; on desktop each shows the key that does the same.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Ky_RetryControls : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef restartButton;
  engine::ObjRef undoButton;
  engine::ObjRef restartKey;  // the key's mark, shown on desktop
  engine::ObjRef undoKey;

  // A control that cannot act now is shown dimmed and takes no press; once the level is done
  // (not visible) neither is shown.
  void show(bool canRestart, bool canUndo, bool keys, bool visible = true);
};
