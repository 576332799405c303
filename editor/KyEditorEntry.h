#pragma once
// The menu's way into the editor: a control bound to open() loads the editor scene.
#include "engine/scene/Component.h"

class KyEditorEntry : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  void open();
};
