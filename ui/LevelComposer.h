#pragma once
// Levels composed by hand in a scene: every wall placed under levelParent is prepared and its
// painter shown at once, without the gameplay controller. Two names exist in the content for
// the same behaviour.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class KyLevelComposition : public engine::Component {
 public:
  engine::ObjRef levelParent;

  void start() override;
};

class KYManagerComposer final : public KyLevelComposition {
 public:
  static void registerType(engine::ComponentRegistry& r);
};
class KyManagerComp final : public KyLevelComposition {
 public:
  static void registerType(engine::ComponentRegistry& r);
};
