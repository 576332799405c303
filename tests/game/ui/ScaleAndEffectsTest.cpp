/*
 * Exercises the components that write to transforms: the scale compensators, the press effect, the
 * fly-out and the spinner. One table of compensator cases serves both the edit-mode test, which
 * calls the registered handler, and the play-mode test, which only lets frames pass. The remaining
 * tests share a fixture with one button and its effect, though the fly-out and spinner tests build
 * objects of their own. Expected values follow from the number of frames stepped, so a changed
 * duration or step length needs new frame counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/ui/UiLayerFixture.h"
#include "ui/ButtonEffects.h"
#include "ui/ScaleCompensators.h"

namespace {
using engine::Ease;
using engine::GameObject;

// Compares axis by axis within a tolerance, as scaled and rotated values need not land on the
// exact float. Failures are not fatal, so the remaining axes and cases are still reported.
void expectVec(const glm::vec3& got, const glm::vec3& want, const std::string& what, float tol = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

// ---- Scale compensators -----------------------------------------------------------------------

class ScaleCompensatorTest : public uitest::UiLayerTest {
 protected:
  // The compensator on `child`, pointed at a and b as its two references where it has two.
  using Attach =
      std::function<engine::Component&(GameObject& child, GameObject& a, GameObject& b, float fixe)>;
  // The vectors a and b are the scales given to the two reference objects, and want is the local
  // scale the child should end with.
  struct Case {
    const char* type;
    Attach attach;
    float fixe;
    glm::vec3 a, b, want;
  };
  // Each class names its reference fields differently, so a row carries a function that adds the
  // component and fills them in. That lets one loop run all four classes.
  static std::vector<Case> cases() {
    // The second reference is ignored here and in the next function, as these two classes have
    // only one.
    const Attach one = [](GameObject& c, GameObject& a, GameObject&, float f) -> engine::Component& {
      auto& k = c.addComponent<KyScale>();
      k.parent = &a;
      k.FixeScale = f;
      return k;
    };
    const Attach y = [](GameObject& c, GameObject& a, GameObject&, float f) -> engine::Component& {
      auto& k = c.addComponent<KyScale_Y>();
      k.parent = &a;
      k.FixeScale = f;
      return k;
    };
    const Attach yx = [](GameObject& c, GameObject& a, GameObject& b, float f) -> engine::Component& {
      auto& k = c.addComponent<KyScale_Y_X>();
      k.parent = &a;
      k.parent2 = &b;
      k.FixeScale = f;
      return k;
    };
    const Attach yz = [](GameObject& c, GameObject& a, GameObject& b, float f) -> engine::Component& {
      auto& k = c.addComponent<KyScale_Y_Z>();
      k.parent_X_Y = &a;
      k.parent_Z = &b;
      k.FixeScale = f;
      return k;
    };
    // The axes of p have exact reciprocals, 0.5, 0.25 and 2, and q differs from p on each axis, so
    // reading the wrong reference or axis gives a visibly wrong result.
    const glm::vec3 p(2.f, 4.f, 0.5f), q(3.f, 5.f, 8.f);
    // A divided axis is FixeScale over the reference's scale, the others are copied. KyScale
    // divides all three: at 2 it gives 2/2, 2/4, 2/0.5. KyScale_Y divides y only: at 3 it gives
    // 3/4 and keeps 2 and 0.5. KyScale_Y_X copies x from the second reference, 3, and KyScale_Y_Z
    // copies z from it, 8, which stays 8 when FixeScale doubles.
    return {
        {"KyScale", one, 1.f, p, q, {0.5f, 0.25f, 2.f}},   {"KyScale", one, 2.f, p, q, {1.f, 0.5f, 4.f}},
        {"KyScale_Y", y, 1.f, p, q, {2.f, 0.25f, 0.5f}},   {"KyScale_Y", y, 3.f, p, q, {2.f, 0.75f, 0.5f}},
        {"KyScale_Y_X", yx, 1.f, p, q, {3.f, 0.25f, 2.f}}, {"KyScale_Y_Z", yz, 1.f, p, q, {0.5f, 0.25f, 8.f}},
        {"KyScale_Y_Z", yz, 2.f, p, q, {1.f, 0.5f, 8.f}},
    };
  }
};

TEST_F(ScaleCompensatorTest, EditModeRuleDividesOutOrCopiesTheReferenceScale) {
  for (const Case& c : cases()) {
    GameObject& a = object("A");
    GameObject& b = object("B");
    a.transform().setLocalScale(c.a);
    b.transform().setLocalScale(c.b);
    // Parenting to A does not affect the numbers compared, since the check reads the local scale.
    GameObject& child = object("Child", &a);
    engine::Component& k = c.attach(child, a, b, c.fixe);
    // Through the registered handler, as a tool would call it.
    const engine::MethodCall* apply =
        engine::ComponentRegistry::instance().findMethod(std::string(c.type) + ".applyInEditor");
    ASSERT_NE(apply, nullptr) << c.type;
    (*apply)(k, nullptr);
    expectVec(child.transform().localScale(), c.want, std::string(c.type) + " F=" + std::to_string(c.fixe));
  }
}

// FixeScale is left at its default, so the test also holds that default at 1. The child gets 0.5,
// 0.25, 2 locally, which multiplied by the parent's 2, 4, 0.5 is 1 on each axis.
TEST_F(ScaleCompensatorTest, UnderAStretchedParentTheChildKeepsItsSizeOnDividedAxes) {
  GameObject& parent = object("Parent");
  parent.transform().setLocalScale({2.f, 4.f, 0.5f});
  GameObject& child = object("Child", &parent);
  auto& k = child.addComponent<KyScale>();
  k.parent = &parent;
  k.applyInEditor();
  expectVec(child.transform().lossyScale(), glm::vec3(1.f), "world size");
}

TEST_F(ScaleCompensatorTest, WhilePlayingTheStoredScaleIsKept) {
  for (const Case& c : cases()) {
    GameObject& a = object("A");
    GameObject& b = object("B");
    GameObject& child = object("Child", &a);
    child.transform().setLocalScale({1.f, 1.f, 1.f});
    c.attach(child, a, b, c.fixe);
    // These frames let the component start while the references are unscaled; the two after the
    // change would let an update act on the stretched ones. The child has to stay at 1 through
    // both.
    frames(2);
    a.transform().setLocalScale(c.a);
    b.transform().setLocalScale(c.b);
    frames(2);
    expectVec(child.transform().localScale(), glm::vec3(1.f), c.type);
  }
}

// ---- Press effect -------------------------------------------------------------------------

class SizeButtonTest : public uitest::UiLayerTest {
 protected:
  void SetUp() override {
    UiLayerTest::SetUp();
    GameObject& root = canvas();
    // The rect spans 100 to 300 by 100 to 200, so the fixed point used by press and release is its
    // centre.
    pressed = &button(root, "Play", {100.f, 100.f, 200.f, 100.f});
    effect = &pressed->gameObject().addComponent<KySizebutton>();
  }
  GameObject& own() { return pressed->gameObject(); }
  // The frame is part of the press: the effect reacts when the input is processed, not when it is
  // queued.
  void press() {
    mouse(true, false, {200.f, 150.f});
    frames(1);
  }
  void release() {
    mouse(false, true, {200.f, 150.f});
    frames(1);
  }

  engine::Button* pressed = nullptr;
  KySizebutton* effect = nullptr;
};

// The stored scale is zero until a first press fills it, and without a content sprite the effect
// falls back to the object it sits on.
TEST_F(SizeButtonTest, DefaultsAsContentExpects) {
  EXPECT_FLOAT_EQ(effect->scaleTo, 0.9f);
  EXPECT_EQ(effect->start_scale, glm::vec3(0.f));
  EXPECT_EQ(effect->getContentSprite(), &own());
}

TEST_F(SizeButtonTest, ShrinksWhilePressedAndRestoresOnRelease) {
  struct Case {
    glm::vec3 scale;
    float scaleTo;
  };
  const Case cases[] = {{glm::vec3(1.f), 0.9f}, {{1.2f, 1.2f, 1.f}, 0.9f}, {glm::vec3(1.f), 0.5f}};
  for (const Case& c : cases) {
    // The scale has to be set before the press, because the press is what stores it. For the
    // second case that is 1.2, 1.2, 1, shown as 1.08, 1.08, 0.9 while held, so z shrinks too.
    own().transform().setLocalScale(c.scale);
    effect->scaleTo = c.scaleTo;
    press();
    expectVec(effect->start_scale, c.scale, "stored");
    expectVec(own().transform().localScale(), c.scale * c.scaleTo, "pressed");
    release();
    expectVec(own().transform().localScale(), c.scale, "released");
  }
}

// The sprite starts at 2 but its own scale plays no part: it goes to 1 x 0.9 on the press and to 1
// on the release, both taken from the button.
TEST_F(SizeButtonTest, ScalesTheContentSpriteWhenSetButStoresItsOwnScale) {
  GameObject& sprite = box(own(), "Sprite", {0.f, 0.f, 200.f, 100.f});
  sprite.transform().setLocalScale(glm::vec3(2.f));
  effect->content_sprite = &sprite;
  EXPECT_EQ(effect->getContentSprite(), &sprite);
  press();
  expectVec(own().transform().localScale(), glm::vec3(1.f), "own object untouched");
  expectVec(sprite.transform().localScale(), glm::vec3(0.9f), "the content takes the button's scale x 0.9");
  release();
  expectVec(sprite.transform().localScale(), glm::vec3(1.f), "restored to the button's scale");
}

// Only the shrink depends on the button being enabled. The press still stores 1.5, 1.5, 1, and the
// release writes that to the sprite, which moves from 2 to 1.5.
TEST_F(SizeButtonTest, DisabledButtonDoesNotShrinkButStillRestores) {
  GameObject& sprite = box(own(), "Sprite", {0.f, 0.f, 200.f, 100.f});
  sprite.transform().setLocalScale(glm::vec3(2.f));
  effect->content_sprite = &sprite;
  own().transform().setLocalScale({1.5f, 1.5f, 1.f});
  pressed->setEnabled(false);
  press();
  expectVec(effect->start_scale, {1.5f, 1.5f, 1.f}, "stored even when disabled");
  expectVec(sprite.transform().localScale(), glm::vec3(2.f), "no shrink");
  release();
  expectVec(sprite.transform().localScale(), {1.5f, 1.5f, 1.f}, "restored");
}

// ---- Fly-out and spinner ---------------------------------------------------------------------

TEST_F(SizeButtonTest, Pluse5SendsEveryObjectToTheTargetWhileHalvingIt) {
  // Each object in plus gets two movements that start together: the scale takes 0.5 s and the
  // flight 1.5 s, which is why the checks come at 15, 30 and 90 frames.
  auto& fly = with<movetarget>("Reward");
  GameObject& target = object("Counter");
  auto& rect = target.addComponent<engine::RectTransform>();
  target.transform().setPosition({5.f, 20.f, -3.f});
  fly.endposition = &rect;
  GameObject& a = object("CoinA");
  GameObject& b = object("CoinB");
  // B starts away from the origin and with a z scale of 2. Its z ends at 1 while A's stays at 1,
  // so the shrink heads for a fixed scale and not for half of whatever it finds.
  b.transform().setPosition({10.f, 0.f, 0.f});
  b.transform().setLocalScale({1.f, 1.f, 2.f});
  fly.plus = {&a, &b};

  fly.pluse5();
  frames(15);  // 0.25 s, with the library's default ease
  const float half = eased(1.f, 0.5f, tweens().defaultEase(), 0.5f, 0.5f);
  expectVec(a.transform().localScale(), {half, half, 1.f}, "A halfway", 1e-4f);
  frames(15);  // 0.5 s
  expectVec(a.transform().localScale(), {0.5f, 0.5f, 1.f}, "A shrunk");
  expectVec(b.transform().localScale(), {0.5f, 0.5f, 1.f}, "B shrunk, z to 1");
  // After 30 frames the flight is at 0.5 of 1.5 s, a third. A began at the origin, so its position
  // is simply the target times the eased progress.
  const float u = eased(0.f, 1.f, tweens().defaultEase(), 1.f / 3.f, 1.5f);
  expectVec(a.transform().position(), glm::vec3(5.f, 20.f, -3.f) * u, "A a third of the way", 1e-3f);
  EXPECT_GT(glm::length(b.transform().position() - glm::vec3(5.f, 20.f, -3.f)), 1.f) << "B still on its way";
  frames(60);  // 1.5 s
  expectVec(a.transform().position(), {5.f, 20.f, -3.f}, "A arrived");
  expectVec(b.transform().position(), {5.f, 20.f, -3.f}, "B arrived");
}

TEST_F(SizeButtonTest, RotateTurnsFiftyDegreesPerSecondAboutItsOwnZ) {
  // The same second is cut into 60, 30 and 10 frames, so a turn that depended on the frame rate
  // would miss the expected angle.
  const float steps[] = {1.f / 60.f, 1.f / 30.f, 0.1f};
  for (float dt : steps) {
    auto& spin = with<rotate>("Spinner");
    // Tilted by 90 degrees about x, the object's own z no longer matches the world's, so a turn
    // about the wrong one shows.
    const glm::quat start = engine::quatFromEuler({90.f, 0.f, 0.f});
    spin.transform().setLocalRotation(start);
    // Rounded, as one over a float step may fall just short of a whole number and a plain cast
    // would lose a frame.
    frames(static_cast<int>(std::lround(1.f / dt)), dt);
    // Multiplying on the right applies the turn in the object's own frame.
    const glm::quat want = start * engine::quatFromEuler({0.f, 0.f, 50.f});
    const glm::quat got = spin.transform().localRotation();
    // Turned axes are compared instead of quaternion components, because q and -q are the same
    // rotation. Two axes settle the third.
    for (const glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)})
      expectVec(got * axis, want * axis, "dt " + std::to_string(dt), 1e-4f);
    // The old spinner goes before the next step length is tried, and the frame that follows has
    // zero length so no game time passes.
    world().destroy(spin.gameObject());
    frames(1, 0.f);
  }
}

}  // namespace
