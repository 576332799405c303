#pragma once
// What the world shows: meshes with a material, cameras, a directional light, particle
// emitters. They only describe; the render list gathers them each frame and a platform's
// renderer draws from that list.
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class RenderList;

// Joins the render list when it first wakes and leaves it when destroyed; whether it is drawn
// in a frame is decided then, by isActiveAndEnabled(). A mesh tells the list when it may have
// changed (its fields, its transform, enabled or active), so a gather looks only at those.
class RenderMember : public Component, private TransformWatcher {
 public:
  ~RenderMember() override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  // Stable for the component's life and unique among the list's members.
  std::uint64_t renderKey() const { return key_; }

 protected:
  enum class Kind { Mesh, Camera, Light, Emitter };
  explicit RenderMember(Kind kind) : kind_(kind) {}
  // Something drawn may differ: the list looks at this member in its next gather.
  void markChanged();

 private:
  friend class RenderList;
  void transformChanged(Transform&) override { markChanged(); }
  void leave();
  Kind kind_;
  RenderList* list_ = nullptr;
  Transform* watched_ = nullptr;  // the transform this member watches while in a list
  std::size_t slot_ = 0;
  std::uint64_t key_ = 0;
  bool queued_ = false;  // in the list's changed queue, at queueSlot_
  std::size_t queueSlot_ = 0;
  std::size_t itemHint_ = static_cast<std::size_t>(-1);  // where the list last saw this member's item
};

struct Material {
  glm::vec4 color{1.f};
  std::string texture;  // content texture name; empty for none
  glm::vec2 textureOffset{0.f};
  glm::vec2 textureScale{1.f};
  // 0 to 1: a lit bevel along the edges of the shape's texture square, as fresh paint catches
  // the light; the middle keeps the colour exactly. Untextured shapes only.
  float gloss = 0.f;
  bool operator==(const Material&) const = default;
};

// Its fields change only through the setters, which tell the render list.
class MeshRenderer : public RenderMember {
 public:
  MeshRenderer() : RenderMember(Kind::Mesh) {}
  static void registerType(ComponentRegistry& r);
  // A built-in shape ("quad", "cube", "roundedBox", "cylinder", "sphere") or a content mesh name.
  const std::string& mesh() const { return mesh_; }
  void setMesh(const std::string& mesh);
  const Material& material() const { return material_; }
  void setMaterial(const Material& material);
  void setColor(const glm::vec4& color);
  void setTexture(const std::string& texture);
  void setTextureOffset(const glm::vec2& offset);
  void setTextureScale(const glm::vec2& scale);
  void setGloss(float gloss);
  bool castShadows() const { return castShadows_; }
  void setCastShadows(bool cast);

 private:
  friend class RenderList;
  void fieldsChanged();
  // A setter ran since the list last read the fields: a move alone leaves them unread.
  bool fieldsChanged_ = true;
  std::string mesh_ = "cube";
  Material material_;
  bool castShadows_ = true;
};

class Camera : public RenderMember {
 public:
  Camera() : RenderMember(Kind::Camera) {}
  static void registerType(ComponentRegistry& r);
  float fieldOfView = 60.f;  // vertical, degrees
  // An off-centre projection: the view's centre lands this fraction of the half-width and
  // half-height away from the screen's centre, so a scene can frame its subject beside the UI.
  glm::vec2 lensShift{0.f};
  float nearClip = 0.3f;
  float farClip = 1000.f;
  glm::vec4 clearColor{0.19f, 0.3f, 0.47f, 1.f};
  float depth = 0.f;  // cameras draw in ascending depth
};

// A directional light: it shines along its object's forward axis.
class Light : public RenderMember {
 public:
  Light() : RenderMember(Kind::Light) {}
  static void registerType(ComponentRegistry& r);
  glm::vec4 color{1.f};
  float intensity = 1.f;
  glm::vec4 ambientColor{0.2f, 0.2f, 0.2f, 1.f};
};

// Counts the particles it would send out; drawing them is the renderer's business.
class ParticleEmitter : public RenderMember {
 public:
  ParticleEmitter() : RenderMember(Kind::Emitter) {}
  static void registerType(ComponentRegistry& r);
  glm::vec4 startColor{1.f};
  float rate = 10.f;  // particles a second while emitting
  bool emitting = true;

  void play() { emitting = true; }
  // Stops sending out particles; those already out live on.
  void stop();
  // A burst of count particles at once, whether emitting or not; nothing on an inactive object.
  void emit(int count);
  bool isEmitting() const { return emitting && isActiveAndEnabled(); }
  long long emittedCount() const { return emitted_; }

  void update() override;

 private:
  double carry_ = 0.0;  // part of a particle owed to the next frame
  long long emitted_ = 0;
};

// Registers MeshRenderer, Camera, Light and ParticleEmitter with their fields by name.
void registerRenderComponents();

}  // namespace engine
