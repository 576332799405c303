/*
 * Gathers what is to be drawn into flat vectors of items after the late updates. Members join a
 * roster by kind and take a rising key, which orders the mesh items. Meshes report changes through
 * a queue, and a gather reads those queued ones, patches their items in place and runs a merge
 * when some start or stop being drawn. Cameras, lights and emitters are few enough to be rebuilt
 * in full and compared by value with the last gather. Version counters tell a renderer whether
 * anything differs from what it last saw.
 */
#include "engine/render/RenderList.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Projection.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

RenderList::RenderList(Engine& engine) : engine_(engine) {
  hook_ = engine_.addFrameHook(FramePhase::AfterLateUpdate, [this](float) { gather(); });
}

RenderList::~RenderList() {
  // The hook captures this, so it must go with the list. ~Engine drops its services before it
  // clears hooks_, so the hook can still be found then.
  engine_.removeFrameHook(hook_);
  // Members that outlive the list must not call back into it.
  for (Roster* r : {&meshes_, &cameraMembers_, &lightMembers_, &emitterMembers_})
    for (RenderMember* m : r->slots)
      if (m) {
        if (m->watched_) m->watched_->unwatch(*m);
        m->watched_ = nullptr;
        m->queued_ = false;
        m->list_ = nullptr;
      }
}

RenderList::Roster& RenderList::rosterOf(RenderMember& member) {
  switch (member.kind_) {
    case RenderMember::Kind::Mesh:
      return meshes_;
    case RenderMember::Kind::Camera:
      return cameraMembers_;
    case RenderMember::Kind::Light:
      return lightMembers_;
    case RenderMember::Kind::Emitter:
      return emitterMembers_;
  }
  return meshes_;
}

void RenderList::join(RenderMember& member) {
  if (member.list_) return;
  Roster& r = rosterOf(member);
  member.list_ = this;
  member.slot_ = r.slots.size();
  // Keys rise with each join and slots are appended, so a roster is in key order without sorting.
  // The merge in gatherMeshes rests on that.
  member.key_ = nextKey_++;
  r.slots.push_back(&member);
  // The other kinds are read afresh in every gather, so they need neither a transform watch nor a
  // queue entry.
  if (member.kind_ != RenderMember::Kind::Mesh) return;
  member.watched_ = &member.transform();
  member.watched_->watch(member);
  queue(member);
}

void RenderList::queue(RenderMember& member) {
  if (member.kind_ != RenderMember::Kind::Mesh) return;
  // Counted before the duplicate test, so changeNotices() moves on every notice, though a mesh
  // told of three times sits in the queue once.
  ++notices_;
  if (member.queued_) return;
  member.queued_ = true;
  member.queueSlot_ = queue_.size();
  queue_.push_back(&member);
}

void RenderList::leave(RenderMember& member) {
  if (member.list_ != this) return;
  Roster& r = rosterOf(member);
  // A hole keeps the order (and the merge with the last gather) without shifting everyone.
  if (member.slot_ < r.slots.size() && r.slots[member.slot_] == &member) {
    r.slots[member.slot_] = nullptr;
    ++r.holes;
  }
  // takeQueue dereferences what it finds in the queue, so a member about to be destroyed must not
  // stay there.
  if (member.queued_ && member.queueSlot_ < queue_.size() && queue_[member.queueSlot_] == &member)
    queue_[member.queueSlot_] = nullptr;
  member.queued_ = false;
  if (member.watched_) member.watched_->unwatch(member);
  member.watched_ = nullptr;
  if (member.kind_ == RenderMember::Kind::Mesh) {
    // The mesh's item is still in items_; its key waits here until the next gather drops the item.
    departed_.push_back(member.key_);
    ++notices_;
  }
  member.list_ = nullptr;
}

// Closes the holes: slots A, null, C become A, C and C's slot_ goes from 2 to 1. The loops in
// gather dereference slots without a null test, so this has to run before them.
void RenderList::compact(Roster& r) {
  if (r.holes == 0) return;
  std::size_t w = 0;
  for (RenderMember* m : r.slots)
    if (m) {
      m->slot_ = w;
      r.slots[w++] = m;
    }
  r.slots.resize(w);
  r.holes = 0;
}

const RenderItem* RenderList::findObject(unsigned long long objectId) const {
  for (const auto& item : items_)
    if (item.objectId == objectId) return &item;
  return nullptr;
}

// Needs items_ in ascending key order. On a miss from stops at the first larger key: with keys 2,
// 5, 9, asking for 6 gives null and leaves from at 2, ready for a later 9. The default hint fails
// the size test and is skipped.
RenderItem* RenderList::findItem(std::uint64_t key, std::size_t& from, std::size_t hint) {
  if (hint < items_.size() && items_[hint].key == key) {
    from = hint;
    return &items_[hint];
  }
  // Keys asked for in ascending order start where the last one was found; a near one is
  // walked to (many of a house's meshes change together), a far one searched for.
  from = std::min(from, items_.size());
  for (int step = 0; step < 8 && from < items_.size() && items_[from].key < key; ++step) ++from;
  auto it = std::lower_bound(items_.begin() + static_cast<std::ptrdiff_t>(from), items_.end(), key,
                             [](const RenderItem& item, std::uint64_t k) { return item.key < k; });
  from = static_cast<std::size_t>(it - items_.begin());
  return it != items_.end() && it->key == key ? &*it : nullptr;
}

void RenderList::takeQueue() {
  touched_.clear();
  for (RenderMember* m : queue_)
    if (m) {
      // Cleared as the member is taken out, so its next change can queue it again.
      m->queued_ = false;
      touched_.push_back(static_cast<MeshRenderer*>(m));
    }
  queue_.clear();
  const auto byKey = [](const MeshRenderer* a, const MeshRenderer* b) { return a->key_ < b->key_; };
  // Changes told down a hierarchy come mostly in creation order already.
  if (std::is_sorted(touched_.begin(), touched_.end(), byKey)) return;
  std::sort(touched_.begin(), touched_.end(), byKey);
}

// A world matrix is read only when its transform changed since the item took it, the other
// fields only when a setter ran since (or for a new item).
bool RenderList::refresh(RenderItem& item, MeshRenderer& r, bool newItem) {
  bool changed = false;
  const Transform& t = r.transform();
  if (item.worldVersion != t.worldVersion()) {
    item.worldVersion = t.worldVersion();
    const glm::mat4 world = t.localToWorldMatrix();
    // A transform that moved and came back has a new version but the same matrix, and does not
    // count as a change.
    if (world != item.world) {
      item.world = world;
      changed = true;
    }
  }
  // A mesh hidden and shown again gets a blank item while its fieldsChanged_ may already be false,
  // so newItem forces the read.
  if (!r.fieldsChanged_ && !newItem) return changed;
  r.fieldsChanged_ = false;
  if (item.mesh != r.mesh()) {
    item.mesh = r.mesh();
    changed = true;
  }
  // The colour first: the texture name is the costly part and changes least.
  const Material& m = r.material();
  if (item.material.color != m.color || item.material.textureOffset != m.textureOffset ||
      item.material.textureScale != m.textureScale || item.material.gloss != m.gloss ||
      item.material.texture != m.texture) {
    item.material = m;
    changed = true;
  }
  if (item.castShadows != r.castShadows()) {
    item.castShadows = r.castShadows();
    changed = true;
  }
  return changed;
}

void RenderList::gatherMeshes() {
  removed_.clear();
  changed_ = 0;
  // Last gather's changes are old news now. They were noted in key order but for a merge's new
  // items, which come after.
  if (!std::is_sorted(lastChanged_.begin(), lastChanged_.end()))
    std::sort(lastChanged_.begin(), lastChanged_.end());
  std::size_t from = 0;
  // A place noted before a merge may be out of date; findItem checks the key there and searches
  // when it differs.
  for (const auto& [key, at] : lastChanged_)
    if (RenderItem* item = findItem(key, from, at)) item->changed = false;
  lastChanged_.clear();
  takeQueue();
  lookedAt_ = touched_.size();
  const auto noteChange = [this](RenderItem& item) {
    item.changed = true;
    lastChanged_.emplace_back(item.key, static_cast<std::size_t>(&item - items_.data()));
    ++changed_;
  };

  // Items stay in key order; their members' changes are read in place. Members that start or
  // stop being drawn are gathered for one merge below.
  joining_.clear();
  leaving_.clear();
  std::sort(departed_.begin(), departed_.end());
  from = 0;
  // A mesh that joined and left between two gathers never had an item, so its key is dropped here
  // and not reported as removed.
  for (std::uint64_t key : departed_)
    if (findItem(key, from)) leaving_.push_back(key);
  departed_.clear();
  from = 0;
  for (MeshRenderer* r : touched_) {
    RenderItem* item = findItem(r->key_, from, r->itemHint_);
    if (item) r->itemHint_ = static_cast<std::size_t>(item - items_.data());
    const bool drawn = r->isActiveAndEnabled();
    if (drawn && item) {
      if (refresh(*item, *r, false)) {
        ++item->version;
        noteChange(*item);
      }
    } else if (drawn) {
      joining_.push_back(r);
    } else if (item) {
      leaving_.push_back(item->key);
    }
  }
  if (joining_.empty() && leaving_.empty()) {
    if (changed_ > 0) ++meshesVersion_;
    return;
  }

  // Two ascending runs, the departed and the no longer drawn, become the single sorted list the
  // merge walks.
  std::sort(leaving_.begin(), leaving_.end());
  leaving_.erase(std::unique(leaving_.begin(), leaving_.end()), leaving_.end());
  // With old keys 2, 5, 9, 5 leaving and 7 joining, the merge yields 2, 7, 9 and removed_ holds 5.
  // Kept items are moved across with their version and changed mark.
  std::swap(items_, previous_);
  items_.clear();
  std::size_t l = 0;
  auto join = joining_.begin();
  const auto add = [&](MeshRenderer& r) {
    RenderItem& item = items_.emplace_back();
    item.key = r.key_;
    item.objectId = r.gameObject().id();
    refresh(item, r, true);  // a transform's version is never 0: the matrix is read
    item.version = 1;
    noteChange(item);
  };
  for (RenderItem& old : previous_) {
    // Both lists are in ascending key order: walk them side by side.
    for (; join != joining_.end() && (*join)->key_ < old.key; ++join) add(**join);
    while (l < leaving_.size() && leaving_[l] < old.key) ++l;
    if (l < leaving_.size() && leaving_[l] == old.key) {
      removed_.push_back(old.key);
      continue;
    }
    items_.push_back(std::move(old));
  }
  for (; join != joining_.end(); ++join) add(**join);
  previous_.clear();
  ++meshesVersion_;
}

void RenderList::gather() {
  frame_ = engine_.time().frameCount;
  for (Roster* r : {&meshes_, &cameraMembers_, &lightMembers_, &emitterMembers_}) compact(*r);
  const std::uint64_t meshesBefore = meshesVersion_;
  gatherMeshes();
  // Last gather's vectors are set aside for the comparison at the end, and their storage is reused
  // in turn.
  std::swap(cameras_, previousCameras_);
  std::swap(lights_, previousLights_);
  std::swap(emitters_, previousEmitters_);

  const int h = engine_.input().screenHeight();
  // 1280 by 720 gives about 1.78; a screen without height gives 1 instead of a division by zero.
  const float aspect =
      h > 0 ? static_cast<float>(engine_.input().screenWidth()) / static_cast<float>(h) : 1.f;
  cameras_.clear();
  for (RenderMember* member : cameraMembers_.slots) {
    auto& c = static_cast<Camera&>(*member);
    if (!c.isActiveAndEnabled()) continue;
    CameraItem item;
    item.key = c.key_;
    item.objectId = c.gameObject().id();
    item.world = c.transform().localToWorldMatrix();
    item.position = c.transform().position();
    const glm::quat rot = c.transform().rotation();
    item.forward = rot * glm::vec3(0.f, 0.f, 1.f);
    item.view = cameraView(c.transform());
    item.fieldOfView = c.fieldOfView;
    item.lensShift = c.lensShift;
    item.nearClip = c.nearClip;
    item.farClip = c.farClip;
    item.aspect = aspect;
    item.clearColor = c.clearColor;
    item.depth = c.depth;
    cameras_.push_back(item);
  }
  // The key settles equal depths, so the unstable sort gives the same order each time and the
  // comparison below sees no false change.
  std::sort(cameras_.begin(), cameras_.end(), [](const CameraItem& a, const CameraItem& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.key < b.key;
  });

  lights_.clear();
  for (RenderMember* member : lightMembers_.slots) {
    auto& l = static_cast<Light&>(*member);
    if (!l.isActiveAndEnabled()) continue;
    lights_.push_back(
        {l.key_, l.gameObject().id(), l.transform().forward(), l.color, l.intensity, l.ambientColor});
  }

  emitters_.clear();
  for (RenderMember* member : emitterMembers_.slots) {
    auto& e = static_cast<ParticleEmitter&>(*member);
    if (!e.isActiveAndEnabled()) continue;
    emitters_.push_back(
        {e.key_, e.gameObject().id(), e.transform().position(), e.startColor, e.emitting, e.emittedCount()});
  }
  // Meshes are judged by their version, the rest by value. An emitter's count is part of its item,
  // so sending out particles raises sceneVersion_ even when nothing moves.
  if (meshesVersion_ != meshesBefore || cameras_ != previousCameras_ || lights_ != previousLights_ ||
      emitters_ != previousEmitters_)
    ++sceneVersion_;
}

}  // namespace engine
