/*
 * Ties the components that can be drawn to the render list and gives content access to their
 * fields by name. A member joins the list on waking, queues itself there when enabled, disabled or
 * changed, and leaves on destruction. Each mesh setter first compares, then stores, then goes
 * through fieldsChanged(), so the next gather rereads the fields. Particle emitters do no drawing
 * here: they only add up a running count from their rate and from bursts.
 */
#include "engine/render/RenderComponents.h"

#include <cmath>

#include "engine/render/RenderList.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Registry.h"

namespace engine {

// Covers a member whose onDestroy() did not run. After an earlier leave, list_ is null and this
// does nothing.
RenderMember::~RenderMember() { leave(); }

void RenderMember::awake() {
  // The first member to wake creates the list through service(). With no engine, list_ stays null,
  // and markChanged() and leave() then do nothing.
  if (Engine* engine = Engine::currentOrNull()) engine->service<RenderList>().join(*this);
}

// Both directions only queue the member: the gather reads isActiveAndEnabled() itself and decides
// whether an item is added or dropped.
void RenderMember::onEnable() { markChanged(); }
void RenderMember::onDisable() { markChanged(); }

void RenderMember::onDestroy() { leave(); }

void RenderMember::markChanged() {
  if (list_) list_->queue(*this);
}

void RenderMember::leave() {
  if (list_) list_->leave(*this);
}

void MeshRenderer::fieldsChanged() {
  // Queueing alone is not enough: without this flag the list would compare only the world matrix
  // of an existing item and miss the new field values.
  fieldsChanged_ = true;
  markChanged();
}

void MeshRenderer::setMesh(const std::string& mesh) {
  // Setting an equal value returns before any notice, so content may set the same mesh every frame
  // without making the gather look at it.
  if (mesh_ == mesh) return;
  mesh_ = mesh;
  fieldsChanged();
}

void MeshRenderer::setMaterial(const Material& material) {
  if (material_ == material) return;
  material_ = material;
  fieldsChanged();
}

void MeshRenderer::setColor(const glm::vec4& color) {
  if (material_.color == color) return;
  material_.color = color;
  fieldsChanged();
}

void MeshRenderer::setTexture(const std::string& texture) {
  if (material_.texture == texture) return;
  material_.texture = texture;
  fieldsChanged();
}

void MeshRenderer::setTextureOffset(const glm::vec2& offset) {
  if (material_.textureOffset == offset) return;
  material_.textureOffset = offset;
  fieldsChanged();
}

void MeshRenderer::setTextureScale(const glm::vec2& scale) {
  if (material_.textureScale == scale) return;
  material_.textureScale = scale;
  fieldsChanged();
}

void MeshRenderer::setGloss(float gloss) {
  if (material_.gloss == gloss) return;
  material_.gloss = gloss;
  fieldsChanged();
}

void MeshRenderer::setCastShadows(bool cast) {
  if (castShadows_ == cast) return;
  castShadows_ = cast;
  fieldsChanged();
}

void ParticleEmitter::stop() {
  emitting = false;
  // Drops the owed fraction, so a later play() starts counting from zero.
  carry_ = 0.0;
}

void ParticleEmitter::emit(int count) {
  if (count > 0 && isActiveAndEnabled()) emitted_ += count;
}

void ParticleEmitter::update() {
  // Written as !(rate > 0) so that NaN stops here too. An infinite rate would make the conversion
  // to long long below undefined.
  if (!emitting || !(rate > 0.f) || !std::isfinite(rate)) return;
  Engine* engine = Engine::currentOrNull();
  if (!engine) return;
  // At rate 10 and steps of 0.016 s, 0.16 is added each frame: the seventh reaches 1.12, so one
  // particle is counted and 0.12 is carried on.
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
        // An argument that is not an integer, such as 2.5 or a missing number, gives a burst of
        // one.
        static_cast<ParticleEmitter&>(c).emit(n.is_number_integer() ? n.get<int>() : 1);
      });
}

namespace {
// A field content sets through the renderer's setter, so the render list hears of it. The
// value read starts from the current one: a value that cannot be read leaves it as it was.
template <class V, class Get, class Set>
FieldSetter throughSetter(Get get, Set set) {
  return [get, set](Component& c, const nlohmann::json& value, FieldContext& ctx) {
    auto& r = static_cast<MeshRenderer&>(c);
    // After a failed read v still equals the field, so the setter returns early and nothing is
    // queued.
    V v = get(r);
    readField(value, v, ctx);
    (r.*set)(v);
  };
}
}  // namespace

void MeshRenderer::registerType(ComponentRegistry& r) {
  using M = MeshRenderer;
  // Custom setters rather than plain fields: a direct write to the member would bypass
  // fieldsChanged().
  r.add<MeshRenderer>("MeshRenderer")
      .custom("mesh", throughSetter<std::string>([](const M& m) { return m.mesh(); }, &M::setMesh))
      .custom("color", throughSetter<glm::vec4>([](const M& m) { return m.material().color; }, &M::setColor))
      .custom("texture",
              throughSetter<std::string>([](const M& m) { return m.material().texture; }, &M::setTexture))
      .custom("textureOffset", throughSetter<glm::vec2>([](const M& m) { return m.material().textureOffset; },
                                                        &M::setTextureOffset))
      .custom("textureScale", throughSetter<glm::vec2>([](const M& m) { return m.material().textureScale; },
                                                       &M::setTextureScale))
      .custom("gloss", throughSetter<float>([](const M& m) { return m.material().gloss; }, &M::setGloss))
      .custom("castShadows",
              throughSetter<bool>([](const M& m) { return m.castShadows(); }, &M::setCastShadows));
}

void Camera::registerType(ComponentRegistry& r) {
  // Plain fields are enough here, and for lights and emitters, because each gather copies their
  // values afresh without needing a notice.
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
