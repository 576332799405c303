#include "engine/render/RenderComponents.h"

#include <cmath>

#include "engine/render/RenderList.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Registry.h"

namespace engine {

RenderMember::~RenderMember() { leave(); }

void RenderMember::awake() {
  if (Engine* engine = Engine::currentOrNull()) engine->service<RenderList>().join(*this);
}

void RenderMember::onDestroy() { leave(); }

void RenderMember::leave() {
  if (list_) list_->leave(*this);
}

void ParticleEmitter::stop() {
  emitting = false;
  carry_ = 0.0;
}

void ParticleEmitter::emit(int count) {
  if (count > 0 && isActiveAndEnabled()) emitted_ += count;
}

void ParticleEmitter::update() {
  if (!emitting || !(rate > 0.f) || !std::isfinite(rate)) return;
  Engine* engine = Engine::currentOrNull();
  if (!engine) return;
  carry_ += static_cast<double>(rate) * engine->time().deltaTime;
  const double whole = std::floor(carry_);
  carry_ -= whole;
  emitted_ += static_cast<long long>(whole);
}

void ParticleEmitter::registerType(ComponentRegistry& r) {
  r.add<ParticleEmitter>("ParticleEmitter")
      .field("startColor", &ParticleEmitter::startColor)
      .field("rate", &ParticleEmitter::rate)
      .field("emitting", &ParticleEmitter::emitting)
      .method("play", &ParticleEmitter::play)
      .method("stop", &ParticleEmitter::stop)
      .method("emit", [](Component& c, const nlohmann::json& n) {
        static_cast<ParticleEmitter&>(c).emit(n.is_number_integer() ? n.get<int>() : 1);
      });
}

namespace {
// A field stored inside a member struct (the renderer's material).
template <class T, class V>
FieldSetter inMaterial(V Material::*field) {
  return [field](Component& c, const nlohmann::json& value, FieldContext& ctx) {
    readField(value, static_cast<T&>(c).material.*field, ctx);
  };
}
}  // namespace

void MeshRenderer::registerType(ComponentRegistry& r) {
  r.add<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .custom("color", inMaterial<MeshRenderer>(&Material::color))
      .custom("texture", inMaterial<MeshRenderer>(&Material::texture))
      .custom("textureOffset", inMaterial<MeshRenderer>(&Material::textureOffset))
      .custom("textureScale", inMaterial<MeshRenderer>(&Material::textureScale))
      .custom("gloss", inMaterial<MeshRenderer>(&Material::gloss))
      .field("castShadows", &MeshRenderer::castShadows);
}

void Camera::registerType(ComponentRegistry& r) {
  r.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("lensShift", &Camera::lensShift)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("clearColor", &Camera::clearColor)
      .field("depth", &Camera::depth);
}

void Light::registerType(ComponentRegistry& r) {
  r.add<Light>("Light")
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("ambientColor", &Light::ambientColor);
}

void registerRenderComponents() {
  auto& r = ComponentRegistry::instance();
  MeshRenderer::registerType(r);
  Camera::registerType(r);
  Light::registerType(r);
  ParticleEmitter::registerType(r);
}

}  // namespace engine
