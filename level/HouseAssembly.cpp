// Builds the level's house around one box: four walls, the flat roof, the base, its shadow and
// the chimney; prepares every wall's grid with painting off and frames the first wall.
#include "level/HouseAssembly.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/HouseCorners.h"

namespace {
const std::array<glm::vec3, 4> kWallRotations = {glm::vec3(-90, 0, 0), glm::vec3(-90, -90, 0),
                                                 glm::vec3(-90, 180, 0), glm::vec3(-90, 90, 0)};
const std::array<glm::vec3, 4> kWallPositions = {glm::vec3(0, 0, -0.5f), glm::vec3(0.5f, 0, 0),
                                                 glm::vec3(0, 0, 0.5f), glm::vec3(-0.5f, 0, 0)};

// The chimney's model has its origin at its foot; it stands this far down into the house from
// the point drawn for the chimney on the roof, so it meets the roof whatever the roof's height.
constexpr float kChimneySunk = 1.f;

// The board's local scale doubles as the wall's grid: x is columns, z is rows. A wall without a
// board counts as 1 by 1, so the box never gets its size from a missing object.
glm::vec3 boardScale(const Ky_Wall_Manager& wall) {
  return wall.board ? wall.board->transform().localScale() : glm::vec3(1.f);
}
}  // namespace

namespace level {

KyHomeManager* instantiateHouse(engine::World& world, const engine::TemplateRef& houseTemplate) {
  engine::GameObject* root = houseTemplate ? world.instantiate(*houseTemplate.tpl) : nullptr;
  KyHomeManager* home = root ? root->getComponent<KyHomeManager>() : nullptr;
  if (!home) {
    engine::Log::error("The house template '" + houseTemplate.path + "' is missing or has no KyHomeManager");
    if (root) world.destroy(*root);
  }
  return home;
}

// Pieces are sized and turned while still loose, then parented with their world transform kept,
// and only then placed in the root's stretched frame, where the box spans -0.5 to 0.5 on each
// axis. Moving a step across the parenting changes the units its numbers are in.
std::vector<Ky_Wall_Manager*> assembleHouse(KyHomeManager& home, const std::vector<std::string>& paths,
                                            engine::GameObject* ground,
                                            std::vector<std::string>* builtPaths) {
  engine::GameObject* root = &home.gameObject();
  auto& world = root->world();
  std::vector<engine::GameObject*> wallObjects;
  std::vector<Ky_Wall_Manager*> walls;
  for (const auto& path : paths) {
    engine::GameObject* o = world.instantiate(path);
    Ky_Wall_Manager* w = o ? o->getComponent<Ky_Wall_Manager>() : nullptr;
    if (!w) {
      engine::Log::error("Wall '" + path + "' cannot be built; the house goes without it");
      if (o) world.destroy(*o);
      continue;
    }
    // The three lists grow together, so one index means the same wall in each of them.
    wallObjects.push_back(o);
    walls.push_back(w);
    if (builtPaths) builtPaths->push_back(path);
  }
  engine::GameObject* roof = world.instantiate("Roofs/FlatRoof");
  engine::GameObject* base = world.instantiate("Roofs/HouseBase");
  engine::GameObject* shadow = world.instantiate("Roofs/HouseBaseShadow");
  engine::GameObject* chimney = world.instantiate("Roofs/Chimney");

  // The box: C1 wide, R high, C2 deep.
  const glm::vec3 s1 = walls.empty() ? glm::vec3(1.f) : boardScale(*walls[0]);
  // A single wall gives a square box, and no walls a unit one. Boards of 6 by 5 and 4 by 5 cells
  // give a root scale of (6, 5, 4); the height comes from the first wall alone.
  const glm::vec3 s2 = walls.size() > 1 ? boardScale(*walls[1]) : s1;
  const float c1 = s1.x, rows = s1.z, c2 = s2.x;
  root->transform().setLocalScale({c1, rows, c2});
  // Must follow the root's scaling, because the posts are sized from the root's scale. The base's
  // height can be read already, since its later resizing keeps y.
  placeCornerPosts(*root, base ? base->transform().localScale().y : 0.f);

  home.walls.clear();
  for (auto* w : walls) home.walls.emplace_back(w);
  home.prepare();

  // The rotation table has four entries, hence the bound; the index is the wall's place among
  // those built.
  for (std::size_t i = 0; i < wallObjects.size() && i < 4; ++i)
    wallObjects[i]->transform().setLocalEulerAngles(kWallRotations[i]);
  for (auto* piece : {roof, base, shadow, chimney})
    if (piece) piece->transform().setLocalEulerAngles({0, 0, 0});

  if (base) {
    const float b = base->transform().localScale().y;
    // The extra 0.25 makes the base stand out 0.125 on each side. Lowering it by half its height
    // puts its top at y 0.
    base->transform().setLocalScale({c1 + 0.25f, b, c2 + 0.25f});
    base->transform().setLocalPosition({0.f, -b / 2.f, 0.f});
  }
  if (shadow) {
    const float y = shadow->transform().localScale().y;
    shadow->transform().setLocalScale({c1 + 1.f, y, c2 + 1.f});
  }
  if (roof)
    if (auto* flat = roof->getComponent<KY_S_Roof>(); flat && flat->scaler)
      flat->scaler->transform().setLocalScale(root->transform().localScale());

  // Parenting comes after the root has its scale, so keeping the world transform cancels that
  // scale and the pieces are not stretched a second time.
  for (auto* o : wallObjects) o->transform().setParent(&root->transform(), true);
  for (auto* piece : {roof, base, shadow, chimney})
    if (piece) piece->transform().setParent(&root->transform(), true);

  // Offsets of half a unit land on the box's faces whatever its size, because the root's scale
  // multiplies them.
  for (std::size_t i = 0; i < wallObjects.size() && i < 4; ++i)
    wallObjects[i]->transform().setLocalPosition(kWallPositions[i]);
  if (roof) roof->transform().setLocalPosition({0.f, 0.5f, 0.f});
  if (base) {
    const glm::vec3 p = base->transform().localPosition();
    // The height read back is now in the root's units. With the root at height 0, a base 1 high
    // and 5 rows, it is -0.1 and becomes -0.6, so the base's top meets the box's bottom at -0.5.
    base->transform().setLocalPosition({0.f, p.y - 0.5f, 0.f});
  }
  // Uses the base's world height, so the base must already be in its final place.
  if (shadow && base) shadow->transform().setPosition({0.f, base->transform().position().y - 0.25f, 0.f});
  if (chimney) {
    auto& rnd = engine::Engine::current().random();
    // These draws come from the engine's shared random source, so adding or reordering one changes
    // what later draws give.
    const float x = rnd.range(0.3f, 0.45f);
    const float y = rnd.range(0.5f, 0.58f);
    const float z = rnd.range(0.f, 0.45f);
    chimney->transform().setLocalPosition({x, y, z});
    if (engine::Transform* model = chimney->transform().find("Model"))
      model->setPosition(chimney->transform().position() - glm::vec3(0.f, kChimneySunk, 0.f));
  }

  // Walls are prepared once they stand in their final place. Painting is turned off last, so every
  // wall built is returned with canPaint false.
  for (auto* w : walls) w->prepare();
  for (auto* w : walls) w->hideBoard();
  for (auto* w : walls) w->canPaint = false;

  if (ground && base) {
    // Only the height changes; the ground keeps its own x and z.
    const glm::vec3 g = ground->transform().position();
    ground->transform().setPosition({g.x, base->transform().position().y - 0.82f, g.z});
  }

  return walls;
}

glm::vec2 wallGrid(const Ky_Wall_Manager& wall) {
  const glm::vec3 s = boardScale(wall);
  return {s.x, s.z};
}

}  // namespace level
