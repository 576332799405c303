#pragma once
// Hold an object at a fixed size on some axes whatever its reference objects' scales, by
// dividing those out, and copy the references' scale on the other axes. They only matter while
// a scene is being laid out: this build has no content editor, so in play they keep the scale
// stored with the scene and update does nothing. applyInEditor runs the rule for tools and tests.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// (F / parent.x, F / parent.y, F / parent.z)
class KyScale : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  float FixeScale = 1.f;
  engine::ObjRef parent;

  void update() override {}
  void applyInEditor();
};

// (parent.x, F / parent.y, parent.z)
class KyScale_Y : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  float FixeScale = 1.f;
  engine::ObjRef parent;

  void update() override {}
  void applyInEditor();
};

// (parent2.x, F / parent.y, F / parent.z)
class KyScale_Y_X : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  float FixeScale = 1.f;
  engine::ObjRef parent;
  engine::ObjRef parent2;

  void update() override {}
  void applyInEditor();
};

// (F / parent_X_Y.x, F / parent_X_Y.y, parent_Z.z)
class KyScale_Y_Z : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  float FixeScale = 1.f;
  engine::ObjRef parent_X_Y;
  engine::ObjRef parent_Z;

  void update() override {}
  void applyInEditor();
};
