#pragma once
// The painter: its character kind and the level's paint colour, and the skin it wears.
#include "base/Var.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Ref.h"

class KyManagerpoint : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  Var::CHARACTER_TYPE charType = Var::BUCKED;
  Var::WALL_PAINT paintType = Var::PINK;
  engine::Ref<engine::ParticleEmitter> paintParticles;
  engine::ObjRef skinObject;

  // Dresses the painter as the given kind in the level's colour.
  void prepare(Var::CHARACTER_TYPE type);

  // The particles' own rate while the painter rests; a slide thickens them into a trail.
  float restParticleRate = -1.f;  // not read yet
};

// On a character skin: the parts whose texture offset picks the paint colour's atlas cell.
class KyPlayerColorMaanager : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  std::vector<engine::ObjRef> materials;
  void changeColor(Var::WALL_PAINT type);
};

// Holds the painter's rotator; nothing reads it while playing.
class KyPlayerManager : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef rotator;
};
