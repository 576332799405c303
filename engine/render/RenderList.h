#pragma once
// What a renderer would draw this frame, gathered after the late updates: every active mesh
// with its world matrix and material, the cameras, the lights, the particle emitters.
// Reached as engine.service<engine::RenderList>(). The vectors are reused from frame to frame.
// Meshes tell the list when they may have changed, so a gather looks only at those: a frame
// in which nothing moved costs the same whatever the number of meshes.
#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/render/RenderComponents.h"

namespace engine {

class Engine;

struct RenderItem {
  std::uint64_t key = 0;            // the renderer's renderKey(): stable while it lives
  unsigned long long objectId = 0;  // its object's id
  std::string mesh;
  glm::mat4 world{1.f};
  Material material;
  bool castShadows = true;
  // New in the list, or its mesh, matrix, material or shadow flag differ from the last gather.
  bool changed = true;
  // 1 when it joins the list, one more each gather it changed.
  std::uint32_t version = 1;
  std::uint64_t worldVersion = 0;  // the transform's worldVersion() that world was read at
};

struct CameraItem {
  std::uint64_t key = 0;
  unsigned long long objectId = 0;
  glm::mat4 world{1.f};
  glm::mat4 view{1.f};  // world to camera space: rotation and position only, no scale
  glm::vec3 position{0.f};
  glm::vec3 forward{0.f, 0.f, 1.f};
  float fieldOfView = 60.f;
  glm::vec2 lensShift{0.f};  // the Camera's: where the view's centre lands, in half-screens
  float nearClip = 0.3f;
  float farClip = 1000.f;
  float aspect = 1.f;  // screen width over height
  glm::vec4 clearColor{0.f};
  float depth = 0.f;
  bool operator==(const CameraItem&) const = default;
};

struct LightItem {
  std::uint64_t key = 0;
  unsigned long long objectId = 0;
  glm::vec3 direction{0.f, 0.f, 1.f};  // where the light shines, in the world
  glm::vec4 color{1.f};
  float intensity = 1.f;
  glm::vec4 ambientColor{0.f};
  bool operator==(const LightItem&) const = default;
};

struct EmitterItem {
  std::uint64_t key = 0;
  unsigned long long objectId = 0;
  glm::vec3 position{0.f};
  glm::vec4 startColor{1.f};
  bool emitting = false;
  long long emitted = 0;  // particles sent out since the emitter was made
  bool operator==(const EmitterItem&) const = default;
};

class RenderList {
 public:
  explicit RenderList(Engine& engine);
  ~RenderList();
  RenderList(const RenderList&) = delete;
  RenderList& operator=(const RenderList&) = delete;

  // Runs on FramePhase::AfterLateUpdate; callable any time to look at the world now.
  void gather();

  // In ascending key order, which is the order the renderers first woke in.
  const std::vector<RenderItem>& items() const { return items_; }
  // Keys of the items of the previous gather that are not in this one.
  const std::vector<std::uint64_t>& removed() const { return removed_; }
  std::size_t changedCount() const { return changed_; }
  // How many meshes the last gather looked at: those that told of a change since the one before.
  std::size_t lookedAtCount() const { return lookedAt_; }
  // One more each time a mesh tells of a change, joins or leaves, at once: equal values mean no
  // mesh (its fields, transform, enabled or active state) changed in between.
  std::uint64_t changeNotices() const { return notices_; }
  // One more each gather in which a mesh item changed, joined or left: a renderer that saw this
  // value already has every mesh as it is.
  std::uint64_t meshesVersion() const { return meshesVersion_; }
  // One more each gather in which anything drawn changed: meshes, cameras, lights, emitters.
  std::uint64_t sceneVersion() const { return sceneVersion_; }
  // In ascending depth.
  const std::vector<CameraItem>& cameras() const { return cameras_; }
  const std::vector<LightItem>& lights() const { return lights_; }
  const std::vector<EmitterItem>& emitters() const { return emitters_; }
  // The first item of that object, or null.
  const RenderItem* findObject(unsigned long long objectId) const;
  // The frame count of the last gather, 0 before the first.
  long long gatheredFrame() const { return frame_; }

 private:
  friend class RenderMember;
  struct Roster {
    std::vector<RenderMember*> slots;  // in key order; null where a member left
    std::size_t holes = 0;
  };
  Roster& rosterOf(RenderMember& member);
  void join(RenderMember& member);
  void leave(RenderMember& member);
  void queue(RenderMember& member);
  static void compact(Roster& roster);
  void gatherMeshes();
  // Brings one item up to date with its member; true when anything differed.
  static bool refresh(RenderItem& item, MeshRenderer& r, bool newItem);
  // `hint` is where the item was last seen: checked first, as items move only when some join or leave.
  RenderItem* findItem(std::uint64_t key, std::size_t& from, std::size_t hint = static_cast<std::size_t>(-1));
  // Takes the members that told of a change, in key order, out of the queue.
  void takeQueue();

  Engine& engine_;
  int hook_ = 0;
  std::uint64_t nextKey_ = 1;
  Roster meshes_, cameraMembers_, lightMembers_, emitterMembers_;
  std::vector<RenderItem> items_, previous_;
  // Meshes that may have changed since the last gather; null where one left meanwhile.
  std::vector<RenderMember*> queue_;
  std::vector<MeshRenderer*> touched_;   // the queue's members, in key order
  std::vector<std::uint64_t> departed_;  // keys of meshes that left since the last gather
  // Keys (and places) of the items marked changed last gather.
  std::vector<std::pair<std::uint64_t, std::size_t>> lastChanged_;
  std::vector<MeshRenderer*> joining_;  // drawn now, not in the list yet; in key order
  std::vector<std::uint64_t> leaving_;  // in the list, not drawn now
  std::vector<std::uint64_t> removed_;
  std::size_t changed_ = 0;
  std::size_t lookedAt_ = 0;
  std::uint64_t notices_ = 0;
  std::vector<CameraItem> cameras_, previousCameras_;
  std::vector<LightItem> lights_, previousLights_;
  std::vector<EmitterItem> emitters_, previousEmitters_;
  std::uint64_t meshesVersion_ = 0, sceneVersion_ = 0;
  long long frame_ = 0;
};

}  // namespace engine
