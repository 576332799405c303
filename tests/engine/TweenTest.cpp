/*
 * Drives the tween service with fixed time steps and checks the values, callbacks and counts that
 * come out. Time moves either through frames(), which runs engine frames, or through
 * tw().advance(), which steps the service directly. Tweens write to object transforms or to floats
 * owned by the test, and callbacks append names to one shared list so that their order can be
 * compared. Modifiers are chained before the first step, because start values are read only when a
 * tween begins. Floats are captured by reference and must outlive the last step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace {
using engine::Axis;
using engine::Ease;
using engine::LoopType;
using testsupport::EngineTest;
using Events = std::vector<std::string>;

// The tolerance applies to each axis on its own, not to the distance between the points.
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation, whichever sign the quaternion carries.
void expectSameRotation(const glm::quat& a, const glm::quat& b, float eps = 1e-5f) {
  // q and -q describe the same rotation, and a negative dot product means the two carry opposite
  // signs. Without the flip, a full 360 degree turn (w = -1) would not match no turn at all (w =
  // 1).
  const float s = glm::dot(a, b) < 0.f ? -1.f : 1.f;
  EXPECT_NEAR(a.w, s * b.w, eps);
  EXPECT_NEAR(a.x, s * b.x, eps);
  EXPECT_NEAR(a.y, s * b.y, eps);
  EXPECT_NEAR(a.z, s * b.z, eps);
}

glm::quat yaw(float degrees) { return engine::quatFromEuler({0.f, degrees, 0.f}); }

// Shared by the plain tests and, through inheritance, by the parameterised fixtures below. The
// helpers return the tween itself so that each test can go on chaining modifiers.
class TweenTest : public EngineTest {
 protected:
  engine::Tweens& tw() { return eng().service<engine::Tweens>(); }
  // A tween of a plain float owned by the test.
  engine::Tween& tweenFloat(float& v, float to, float duration) {
    // The null owner ties the tween to no object, so no object's destruction can end it. Both
    // lambdas refer to v itself, which therefore has to live as long as the tween runs.
    return tw().floatTo(
        nullptr, [&v] { return v; }, [&v](float x) { v = x; }, to, duration);
  }
  // Records callbacks by name.
  std::function<void()> note(const std::string& what) {
    // The name is copied into the lambda because the parameter is gone by the time the callback
    // runs.
    return [this, what] { events.push_back(what); };
  }
  // Holds the callbacks in the order they ran, so one comparison catches a missing, repeated or
  // misplaced call.
  Events events;
};

TEST_F(TweenTest, IsTheEnginesModuleAndAdvancesWithFrames) {
  // Comparing addresses shows that the static accessor and the engine's service lookup give one
  // and the same instance.
  EXPECT_EQ(&engine::Tweens::get(), &eng().service<engine::Tweens>());
  auto& box = world().createObject("box");
  tw().moveLocal(box, {8.f, 0.f, 0.f}, 1.f).ease(Ease::Linear);
  // Three steps of 0.25 s are 0.75 of the one second move, and 0.75 x 8 = 6.
  frames(3, 0.25f);
  expectNear(box.transform().localPosition(), {6.f, 0.f, 0.f});
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanBeChanged) {
  float a = 0.f, b = 0.f, c = 0.f;
  tweenFloat(a, 8.f, 1.f);
  // The default is taken when a tween is made: a exists already and keeps OutQuad, while b, made
  // afterwards, is linear. An ease named on the tween itself, as for c, wins over the default.
  tw().setDefaultEase(Ease::Linear);
  tweenFloat(b, 8.f, 1.f);
  tweenFloat(c, 8.f, 1.f).ease(Ease::InOutCubic);
  frames(1, 0.25f);
  EXPECT_FLOAT_EQ(a, 8.f * 0.4375f);  // OutQuad at 0.25
  EXPECT_FLOAT_EQ(b, 8.f * 0.25f);
  EXPECT_FLOAT_EQ(c, 8.f * 0.0625f);
}

TEST_F(TweenTest, NamedOutElasticWithoutParametersUsesTheDefaultAmplitude) {
  float plain = 0.f, tuned = 0.f;
  tweenFloat(plain, 1.f, 1.f).ease(Ease::OutElastic);
  tweenFloat(tuned, 1.f, 0.4f).ease(Ease::OutElastic, 1.f, 0.25f);
  // One step puts the two tweens at different points of their curves: 0.1 of the 1 s tween and
  // 0.25 of the 0.4 s one.
  tw().advance(0.1f);
  EXPECT_NEAR(plain, 1.846140f, 1e-5f);  // amplitude 1.70158, period 0.3 x 1 s
  EXPECT_NEAR(tuned, 1.143015f, 1e-5f);  // u = 0.25 of 0.4 s
  tw().advance(1.f);
  EXPECT_EQ(plain, 1.f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  auto& box = world().createObject("box");
  box.transform().setLocalPosition({2.f, 1.f, 0.f});
  tw().moveLocal(box, {10.f, 1.f, 0.f}, 1.f).ease(Ease::Linear).delay(0.5f);
  frames(1, 0.25f);
  expectNear(box.transform().localPosition(), {2.f, 1.f, 0.f});  // still waiting
  box.transform().setLocalPosition({4.f, 1.f, 0.f});             // moved during the delay
  // The first of these frames uses up the rest of the delay and the second is 0.25 into the move.
  // From the start value 4 that gives 4 + 0.25 x 6 = 5.5; a start read at creation would give 2 +
  // 0.25 x 8 = 4.
  frames(2, 0.25f);                                              // 0.25 s into the move
  expectNear(box.transform().localPosition(), {5.5f, 1.f, 0.f});
}

TEST_F(TweenTest, StartValueIsReadAtTheFirstAdvanceNotAtCreation) {
  float v = 0.f;
  tweenFloat(v, 10.f, 1.f).ease(Ease::Linear);
  // Changed after the tween was made but before any step. Starting from 6, half way to 10 is 8; a
  // start of 0 kept from creation would give 5.
  v = 6.f;
  frames(2, 0.25f);
  EXPECT_FLOAT_EQ(v, 8.f);
}

TEST_F(TweenTest, YoyoReturnLegPlaysTheCurveBackwards) {
  auto& box = world().createObject("box");
  // The loop count covers single legs, so two loops are one trip out and one back, 2 s in all.
  tw().moveLocal(box, Axis::X, 10.f, 1.f).ease(Ease::InSine).loops(2, LoopType::Yoyo).id(3);
  // Time -> x: the way out follows InSine, the way back is InSine(1 - t/d).
  const std::vector<std::pair<float, float>> samples = {{0.25f, 0.76120f}, {0.5f, 2.92893f},
                                                        {1.f, 10.f},       {1.25f, 6.17317f},
                                                        {1.5f, 2.92893f},  {1.75f, 0.76120f}};
  // Quarter seconds are exact in binary floating point, so now meets each sample time without
  // drift and the loop runs the intended number of frames.
  float now = 0.f;
  for (auto [t, x] : samples) {
    while (now < t) {
      frames(1, 0.25f);
      now += 0.25f;
    }
    // At t = 1.25 the return leg is at 0.25, so x is 10 x InSine(0.75) = 6.17317. Easing the way
    // back afresh would give 10 x (1 - 0.07612) = 9.2388 instead.
    EXPECT_NEAR(box.transform().localPosition().x, x, 1e-4f) << "t=" << t;
  }
  frames(1, 0.25f);
  EXPECT_EQ(box.transform().localPosition().x, 0.f);  // two plays end back at the start
  EXPECT_FALSE(tw().isTweening(3));
}

TEST_F(TweenTest, RestartLoopsJumpBackToTheStart) {
  float v = 0.f;
  tweenFloat(v, 4.f, 1.f).ease(Ease::Linear).loops(3);
  // The 0.25 s left over from the first loop goes into the second, so v is 0.25 x 4 = 1 and not 0.
  tw().advance(1.25f);
  EXPECT_FLOAT_EQ(v, 1.f);
  tw().advance(1.75f);
  // After exactly three loops the value rests on the target; the jump back to the start happens
  // only when another loop follows.
  EXPECT_EQ(v, 4.f);
  EXPECT_EQ(tw().count(), 0);
}

// One case of the endless spin. sampleLoops may be a fraction, and expectedYaw is degrees x
// sampleLoops without wrapping, as in -360 x 2.25 = -810.
struct IncrementalTurn {
  float degrees;
  float duration;
  float sampleLoops;
  float expectedYaw;  // total turn added by then
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the struct.
// Failures then show the case in words instead of raw bytes.
void PrintTo(const IncrementalTurn& c, std::ostream* os) {
  *os << c.degrees << " deg per " << c.duration << " s, after " << c.sampleLoops << " loops";
}

// Uses WithParamInterface because TweenTest already brings the GoogleTest base class;
// TestWithParam would bring in a second one.
class IncrementalTurnTest : public TweenTest, public ::testing::WithParamInterface<IncrementalTurn> {};

TEST_P(IncrementalTurnTest, EndlessIncrementalTurnCarriesOnFromEachLoopsEnd) {
  const auto& c = GetParam();
  auto& pivot = world().createObject("pivot");
  // The start is pitched as well as yawed, so multiplying the added turn on the wrong side of q0
  // gives a different rotation and fails.
  const glm::quat q0 = engine::quatFromEuler({10.f, 30.f, 0.f});
  pivot.transform().setLocalRotation(q0);
  tw().rotateLocalBy(pivot, {0.f, c.degrees, 0.f}, c.duration)
      .ease(Ease::Linear)
      .loops(-1, LoopType::Incremental)
      .id(22);
  // For 2.5 loops of 15 s this is 37.5 / 0.25 = 150 frames. Rounding keeps a quotient that falls
  // just under a whole number from losing a frame.
  const int steps = static_cast<int>(std::lround(c.sampleLoops * c.duration / 0.25f));
  frames(steps, 0.25f);
  // With a full turn per loop, restarting and adding up look alike. The -90 cases tell them apart:
  // after 2.5 loops the sum is -225 degrees, where a restart would show -45.
  expectSameRotation(pivot.transform().localRotation(), q0 * yaw(c.expectedYaw), 1e-4f);
  // A loop count of -1 has no last loop, so the tween stays listed however much time passes.
  EXPECT_TRUE(tw().isTweening(22));
}

INSTANTIATE_TEST_SUITE_P(Loops, IncrementalTurnTest,
                         ::testing::Values(
                             // The idle spin: -360 over 15 s, half way through its third turn.
                             IncrementalTurn{-360.f, 15.f, 2.5f, -900.f},
                             IncrementalTurn{-360.f, 15.f, 2.25f, -810.f},
                             // A quarter turn per loop shows loops add up rather than restart.
                             IncrementalTurn{-90.f, 1.f, 2.5f, -225.f},
                             IncrementalTurn{-90.f, 1.f, 5.f, -450.f}));

TEST_F(TweenTest, IncrementalMoveEndsEachLoopOneStepFurther) {
  auto& box = world().createObject("box");
  box.transform().setLocalPosition({2.f, 0.f, 0.f});
  // The target is absolute, so the step per loop is 3 - 2 = 1, and the loops end at 3, 4 and 5.
  tw().moveLocal(box, {3.f, 0.f, 0.f}, 0.5f).ease(Ease::Linear).loops(3, LoopType::Incremental);
  float ends[3];
  for (int k = 0; k < 3; ++k) {
    // Each step stops right on a loop boundary. That is unambiguous here, since the end of one
    // incremental loop is the start value of the next.
    tw().advance(0.5f);
    ends[k] = box.transform().localPosition().x;
  }
  EXPECT_NEAR(ends[0], 3.f, 1e-5f);
  EXPECT_NEAR(ends[1], 4.f, 1e-5f);
  EXPECT_NEAR(ends[2], 5.f, 1e-5f);
  EXPECT_EQ(tw().count(), 0);
}

TEST_F(TweenTest, AddedYawLandsExactlyOnTheTargetAt60Fps) {
  auto& pivot = world().createObject("pivot");
  // A tilted start: the turn must be about the pivot's own axes (q0 on the left).
  const glm::quat q0 = engine::quatFromEuler({15.f, 40.f, 0.f});
  pivot.transform().setLocalRotation(q0);
  tw().rotateLocalBy(pivot, {0.f, -90.f, 0.f}, 0.65f).ease(Ease::InOutCubic).id(5);
  frames(20);
  // Progress after 20 frames, about 0.513, is computed apart from the tween so that the pose on
  // the way can be checked and not only the end.
  const float u = 20.f / 60.f / 0.65f;
  expectSameRotation(pivot.transform().localRotation(), q0 * yaw(-90.f * engine::ease(Ease::InOutCubic, u)),
                     1e-4f);
  frames(18);
  // 38 frames are about 0.633 s, still short of 0.65, so a tween that has ended by now dropped
  // time.
  EXPECT_TRUE(tw().isTweening(5));
  frames(1);  // 39 frames of 1/60 s reach 0.65 s
  EXPECT_FALSE(tw().isTweening(5));
  expectSameRotation(pivot.transform().localRotation(), q0 * yaw(-90.f), 1e-6f);
  // Further frames must leave the finished pose alone; a tween that kept writing or adding would
  // move it.
  frames(5);
  expectSameRotation(pivot.transform().localRotation(), q0 * yaw(-90.f), 1e-6f);
}

TEST_F(TweenTest, RotationToATargetTakesTheShortWayAndNeverOvershoots) {
  auto& a = world().createObject("a");
  auto& b = world().createObject("b");
  // The turn from 0 to 270 degrees can also be made as -90, which is the shorter arc.
  tw().rotateLocalTo(a, yaw(270.f), 1.f).ease(Ease::Linear);
  // OutElastic overshoots to 1.143 at u = 0.25; the rotation stays at the target.
  tw().rotateLocalTo(b, yaw(90.f), 0.4f).ease(Ease::OutElastic, 1.f, 0.25f);
  // Puts b at u = 0.25. Following the overshoot would turn it to about 1.143 x 90 = 103 degrees.
  tw().advance(0.1f);
  expectSameRotation(b.transform().localRotation(), yaw(90.f));
  tw().advance(0.4f);
  // After 0.5 s a is half way along the short arc; the long way round would be at 135 degrees.
  expectSameRotation(a.transform().localRotation(), yaw(-45.f));  // 270 is -90 the short way
  tw().advance(0.5f);
  expectSameRotation(a.transform().localRotation(), yaw(270.f));
}

TEST_F(TweenTest, AxisTweensLeaveTheOtherAxesToOtherTweens) {
  auto& box = world().createObject("box");
  box.transform().setLocalPosition({1.f, 2.f, 3.f});
  box.transform().setLocalScale({1.f, 0.f, 1.f});
  // Two tweens move the same position at once. Each may write only its own component, or the later
  // write would undo the earlier one.
  tw().moveLocal(box, Axis::X, 5.f, 1.f).ease(Ease::Linear);
  tw().moveLocal(box, Axis::Z, -1.f, 0.5f).ease(Ease::Linear);
  tw().scaleLocal(box, Axis::Y, 1.f, 0.5f).ease(Ease::Linear);
  tw().advance(0.25f);
  // A quarter of the way, x is 1 + 0.25 x 4 = 2; half way, z is 3 - 0.5 x 4 = 1; y has no tween
  // and stays 2.
  expectNear(box.transform().localPosition(), {2.f, 2.f, 1.f});
  expectNear(box.transform().localScale(), {1.f, 0.5f, 1.f});
  // This runs past the end of the two half-second tweens, whose values must stay exactly on target
  // while x finishes.
  tw().advance(0.75f);
  EXPECT_EQ(box.transform().localPosition(), glm::vec3(5.f, 2.f, -1.f));
  EXPECT_EQ(box.transform().localScale(), glm::vec3(1.f, 1.f, 1.f));
}

TEST_F(TweenTest, WorldMoveAndScaleUnderATurnedParent) {
  auto& pivot = world().createObject("pivot");
  // The turn and the offset make local and world coordinates differ, so a world move that wrote
  // its target as a local position would miss.
  pivot.transform().setLocalEulerAngles({0.f, -90.f, 0.f});
  pivot.transform().setLocalPosition({1.f, 0.f, 0.f});
  auto& cam = world().createObject("cam", &pivot);
  cam.transform().setLocalPosition({0.f, 0.f, -4.f});
  tw().move(cam, {1.f, 6.f, 0.f}, 1.f).ease(Ease::Linear);
  tw().scaleLocal(cam, {2.f, 2.f, 2.f}, 1.f).ease(Ease::Linear);
  // Taken before the first step, since the world position the tween starts from can no longer be
  // read back once it moves.
  const glm::vec3 start = cam.transform().position();
  tw().advance(0.5f);
  // At half time the world position is the midpoint of start and target, so the path is a straight
  // line in world space, whatever the parent's rotation.
  expectNear(cam.transform().position(), (start + glm::vec3(1.f, 6.f, 0.f)) * 0.5f);
  expectNear(cam.transform().localScale(), {1.5f, 1.5f, 1.5f});
  tw().advance(0.5f);
  expectNear(cam.transform().position(), {1.f, 6.f, 0.f});
}

TEST_F(TweenTest, FromOverridesTheStartValue) {
  auto& box = world().createObject("box");
  // from() takes the place of the value read from the object. The box would otherwise start at the
  // scale it has already.
  tw().scaleLocal(box, {1.f, 1.f, 1.f}, 1.f).from(glm::vec3(0.f)).ease(Ease::Linear);
  float v = 5.f;
  tweenFloat(v, 1.f, 1.f).from(0.f).ease(Ease::Linear);
  tw().advance(0.25f);
  expectNear(box.transform().localScale(), {0.25f, 0.25f, 0.25f});
  // Runs 0 -> 1 and not 5 -> 1, which would be at 4 by now.
  EXPECT_FLOAT_EQ(v, 0.25f);
}

// ---- Sequences

// A, then B alongside it, a wait, a callback, then C with D alongside it:
//   A: x 0 -> 1 over [0, 1]      B: y 0 -> 2 over [0, 0.5]     wait [1, 1.5]     cb at 1.5
//   C: x 1 -> 3 over [1.5, 2.5]  D: y 2 -> 0 over [1.5, 1.75]   sequence done at 2.5
struct SeqStep {
  // Time since the previous row, not since the start; x and y are the values expected after this
  // step.
  float dt;
  float x, y;
  Events events;  // every callback so far, in order
};

void PrintTo(const SeqStep& s, std::ostream* os) {
  *os << "{dt " << s.dt << ": x " << s.x << ", y " << s.y << "}";
}

class SequenceTimingTest : public TweenTest, public ::testing::WithParamInterface<std::vector<SeqStep>> {
 protected:
  // Each test calls this itself before stepping time. Tween C is made while x is still 0, yet it
  // runs from 1 to 3, because a tween in a sequence reads its start when its turn comes.
  void build() {
    auto& s = tw().sequence();
    s.append(tweenFloat(x, 1.f, 1.f).ease(Ease::Linear).onComplete(note("A")))
        .join(tweenFloat(y, 2.f, 0.5f).ease(Ease::Linear).onComplete(note("B")))
        .appendInterval(0.5f)
        .appendCallback(note("cb"))
        .append(tweenFloat(x, 3.f, 1.f).ease(Ease::Linear).onComplete(note("C")))
        .join(tweenFloat(y, 0.f, 0.25f).ease(Ease::Linear).onComplete(note("D")))
        .onComplete(note("done"))
        .id(9);
  }
  // Members and not locals of build(), because the tweens go on writing to them after it returns.
  float x = 0.f, y = 0.f;
};

TEST_P(SequenceTimingTest, CarriesEveryStepAcrossItemBoundaries) {
  build();
  float t = 0.f;
  for (const auto& s : GetParam()) {
    // The fourth row of the first case steps from 1.375 to 1.625: the wait ends at 1.5, the
    // callback runs, and the remaining 0.125 s goes to C and D. So x = 1 + 2 x 0.125 = 1.25 and y
    // = 2 - 2 x 0.5 = 1. Dropping the remainder would leave them at 1 and 2.
    tw().advance(s.dt);
    t += s.dt;
    EXPECT_NEAR(x, s.x, 1e-5f) << "t=" << t;
    EXPECT_NEAR(y, s.y, 1e-5f) << "t=" << t;
    EXPECT_EQ(events, s.events) << "t=" << t;
  }
}

// D appears before C in the lists although it was added later: they start together, but D ends at
// 1.75 and C at 2.5. The three cases cut the same timeline differently and must finish with the
// same values and events.
INSTANTIATE_TEST_SUITE_P(
    Steps, SequenceTimingTest,
    ::testing::Values(
        // Uneven steps, several of them across the end of one item and the start of the next.
        std::vector<SeqStep>{{0.375f, 0.375f, 1.5f, {}},
                             {0.375f, 0.75f, 2.f, {"B"}},
                             {0.625f, 1.f, 2.f, {"B", "A"}},
                             {0.25f, 1.25f, 1.f, {"B", "A", "cb"}},
                             {0.5f, 2.25f, 0.f, {"B", "A", "cb", "D"}},
                             {0.5f, 3.f, 0.f, {"B", "A", "cb", "D", "C", "done"}}},
        // One step over most of the timeline: callbacks still come in time order.
        std::vector<SeqStep>{{1.875f, 1.75f, 0.f, {"B", "A", "cb", "D"}},
                             {1.f, 3.f, 0.f, {"B", "A", "cb", "D", "C", "done"}}},
        // All of it at once.
        std::vector<SeqStep>{{3.f, 3.f, 0.f, {"B", "A", "cb", "D", "C", "done"}}}));

TEST_F(SequenceTimingTest, LosesNoTimeOverManyFrames) {
  build();
  // 2.5 s at 60 fps is 150 frames, however many items the frames cross.
  frames(149);
  // Frame 149 is at about 2.483 s. If even part of a frame were lost at an item boundary, the
  // sequence would still be running after the next frame.
  EXPECT_TRUE(tw().isTweening(9));
  // C has run since 1.5 s and covers 2 units per second, so x is about 2.967 here.
  EXPECT_NEAR(x, 1.f + 2.f * (149.f / 60.f - 1.5f), 1e-4f);
  frames(1);
  EXPECT_FALSE(tw().isTweening(9));
  EXPECT_EQ(x, 3.f);
  EXPECT_EQ(events, (Events{"B", "A", "cb", "D", "C", "done"}));
}

TEST_F(TweenTest, SequenceLoopsReplayFromTheFirstStartValues) {
  float v = 0.f;
  int calls = 0;
  tw().sequence()
      .append(tweenFloat(v, 1.f, 1.f).ease(Ease::Linear))
      .appendCallback([&] { ++calls; })
      .loops(2)
      .id(4);
  // One whole loop and half of the next. The second loop runs 0 -> 1 again and is at 0.5; reading
  // the start afresh would find v at 1 already and leave it there.
  tw().advance(1.5f);
  EXPECT_FLOAT_EQ(v, 0.5f);
  EXPECT_EQ(calls, 1);
  tw().advance(0.5f);
  EXPECT_EQ(v, 1.f);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(tw().isTweening(4));
}

TEST_F(TweenTest, SequenceDelayAndTweenDelayInsideIt) {
  float v = 0.f;
  auto& s = tw().sequence();
  // The two delays add up: the sequence waits until 1 s and the tween inside until 1.5 s, so v
  // moves from 1.5 to 2.5 s and the callback follows at 2.5.
  s.append(tweenFloat(v, 1.f, 1.f).ease(Ease::Linear).delay(0.5f)).appendCallback(note("cb")).delay(1.f);
  tw().advance(1.25f);
  EXPECT_EQ(v, 0.f);
  tw().advance(0.75f);
  EXPECT_FLOAT_EQ(v, 0.5f);
  tw().advance(0.5f);
  EXPECT_EQ(v, 1.f);
  EXPECT_EQ(events, Events{"cb"});
}

// ---- Control

TEST_F(TweenTest, KillByIdMidSequenceFreezesValuesAndSkipsCallbacks) {
  float v = 0.f;
  auto& box = world().createObject("box");
  auto& s = tw().sequence();
  s.append(tweenFloat(v, 1.f, 1.f).ease(Ease::Linear).onComplete(note("tween")))
      .appendCallback(note("cb"))
      .append(tweenFloat(v, 2.f, 1.f))
      .onComplete(note("done"))
      .id(77);
  tw().moveLocal(box, {4.f, 0.f, 0.f}, 1.f).ease(Ease::Linear).id(77).onComplete(note("move"));
  float other = 0.f;
  tweenFloat(other, 1.f, 1.f).ease(Ease::Linear).id(78);
  frames(2, 0.25f);
  ASSERT_FLOAT_EQ(v, 0.5f);
  // The sequence counts as one and the box move as the other; the tweens inside the sequence are
  // not counted separately.
  EXPECT_EQ(tw().kill(77), 2);
  EXPECT_FALSE(tw().isTweening(77));
  frames(8, 0.25f);
  EXPECT_FLOAT_EQ(v, 0.5f);
  expectNear(box.transform().localPosition(), {2.f, 0.f, 0.f});
  // Killing is not completing, so no completion callback runs. The message reads the first event
  // only when the check fails, which is when there is one.
  EXPECT_TRUE(events.empty()) << events.front();
  EXPECT_EQ(other, 1.f);  // another id goes on
  EXPECT_EQ(tw().count(), 0);
}

// A component with a plain field, so that a tween can write into memory that goes away with its
// owner.
struct Holder : engine::Component {
  float alpha = 0.f;
};

TEST_F(TweenTest, TweenOfADestroyedObjectIsDroppedSilently) {
  auto& box = world().createObject("box");
  auto& holder = box.addComponent<Holder>();
  int sets = 0;
  // A raw pointer does not keep the component alive, so the lambdas below are valid only until it
  // is destroyed.
  Holder* h = &holder;
  tw().moveLocal(box, {4.f, 0.f, 0.f}, 1.f).id(1).onComplete(note("move"));
  tw().floatTo(
          &box, [h] { return h->alpha; },
          [h, &sets](float a) {
            ++sets;
            h->alpha = a;
          },
          1.f, 1.f)
      .id(2)
      .onComplete(note("fade"));
  // A sequence of its own dies with it; a plain sequence drops the tween and keeps its time.
  tw().sequence()
      .append(tw().scaleLocal(box, {2.f, 2.f, 2.f}, 0.5f))
      .appendInterval(0.5f)
      .appendCallback(note("owned"))
      .target(box)
      .id(3);
  // This sequence has no target, so it outlives the box. Its tween is dropped, but the second that
  // tween took up still passes before the callback runs.
  tw().sequence().append(tw().scaleLocal(box, {2.f, 2.f, 2.f}, 1.f)).appendCallback(note("plain")).id(4);
  frames(1, 0.25f);
  ASSERT_EQ(sets, 1);
  world().destroy(box);
  frames(1, 0.25f);  // the object goes at the end of this frame
  // Counted after the frame that removes the object, because the fade may still write once during
  // that frame.
  const int setsBefore = sets;
  frames(6, 0.25f);
  EXPECT_EQ(sets, setsBefore);  // the setter would write into freed memory
  EXPECT_FALSE(tw().isTweening(1));
  EXPECT_FALSE(tw().isTweening(2));
  EXPECT_FALSE(tw().isTweening(3));
  // Neither the move, the fade nor the owned sequence reports completion; only the untargeted
  // sequence reaches its callback.
  EXPECT_EQ(events, Events{"plain"});
  EXPECT_EQ(tw().count(), 0);
}

TEST_F(TweenTest, TweenOwnedByADestroyedComponentIsDropped) {
  auto& box = world().createObject("box");
  auto& holder = box.addComponent<Holder>();
  Holder* h = &holder;
  int sets = 0;
  tw().floatTo(
          holder, [h] { return h->alpha; },
          [h, &sets](float a) {
            ++sets;
            h->alpha = a;
          },
          1.f, 1.f)
      .id(2);
  frames(1, 0.25f);
  // The tween belongs to the component and not to the object, so removing the component alone has
  // to end it.
  world().destroy(holder);  // the object stays
  frames(1, 0.25f);
  const int setsBefore = sets;
  frames(2, 0.25f);
  EXPECT_EQ(sets, setsBefore);
  EXPECT_FALSE(tw().isTweening(2));
  EXPECT_EQ(tw().count(), 0);
}

TEST_F(TweenTest, CompletionSetsTheExactEndThenRunsCallbacksInOrder) {
  float a = 0.f, b = 0.f;
  // Both end inside the same frame step, which overshoots their duration.
  tweenFloat(a, 0.7f, 0.3f).ease(Ease::OutElastic, 1.f, 0.25f).onComplete([&] {
    // The value is turned into text inside the callback, which shows that the exact end was
    // written before the callback ran.
    events.push_back("a=" + std::to_string(a));
  });
  tweenFloat(b, -3.f, 0.2f).onComplete([&] { events.push_back("b=" + std::to_string(b)); });
  float c = 0.f;
  tw().sequence()
      .append(tweenFloat(c, 1.f, 0.1f).onComplete([&] { events.push_back("c=" + std::to_string(c)); }))
      .appendCallback(note("cb"))
      .onComplete(note("seq"));
  frames(2, 0.25f);
  EXPECT_EQ(a, 0.7f);
  EXPECT_EQ(b, -3.f);
  // The first frame finishes b and the sequence, the second finishes a at 0.3 s. Within the first
  // frame b comes ahead of c although c ends earlier, at 0.1 s: separate tweens are stepped in the
  // order they were made, and time order holds only inside a sequence.
  EXPECT_EQ(events, (Events{"b=" + std::to_string(-3.f), "c=" + std::to_string(1.f), "cb", "seq",
                            "a=" + std::to_string(0.7f)}));
}

TEST_F(TweenTest, IsTweeningBeforeDuringAndAfter) {
  float v = 0.f;
  EXPECT_FALSE(tw().isTweening(42));
  tweenFloat(v, 1.f, 0.5f).id(42).delay(0.25f);
  tw().sequence().appendInterval(1.f).id(43);
  EXPECT_TRUE(tw().isTweening(42));  // before its first advance
  EXPECT_EQ(tw().count(), 2);
  // A tween still waiting to start counts as running, and the ids come out in the order the tweens
  // were made.
  EXPECT_EQ(tw().runningIds(), (std::vector<int>{42, 43}));
  frames(1, 0.25f);
  EXPECT_TRUE(tw().isTweening(42));  // in its delay
  frames(1, 0.25f);
  EXPECT_TRUE(tw().isTweening(42));
  // Third frame, 0.75 s: the 0.25 s delay plus 0.5 s of tweening is used up, while the interval of
  // 43 has 0.25 s to go.
  frames(1, 0.25f);
  EXPECT_FALSE(tw().isTweening(42));
  EXPECT_TRUE(tw().isTweening(43));
  EXPECT_EQ(tw().count(), 1);
  EXPECT_FALSE(tw().isTweening(0));
}

TEST_F(TweenTest, KillTargetStopsOnlyThatObject) {
  auto& a = world().createObject("a");
  auto& b = world().createObject("b");
  tw().moveLocal(a, {4.f, 0.f, 0.f}, 1.f).ease(Ease::Linear);
  tw().scaleLocal(a, {2.f, 2.f, 2.f}, 1.f).ease(Ease::Linear);
  tw().moveLocal(b, {4.f, 0.f, 0.f}, 1.f).ease(Ease::Linear);
  float v = 0.f;
  // Names a as its owner though it only writes a local float, so it is counted and stopped along
  // with a's two transform tweens.
  tw().floatTo(
          &a, [&v] { return v; }, [&v](float x) { v = x; }, 1.f, 1.f)
      .ease(Ease::Linear);
  frames(2, 0.25f);
  EXPECT_EQ(tw().killTarget(a), 3);
  frames(2, 0.25f);
  expectNear(a.transform().localPosition(), {2.f, 0.f, 0.f});
  EXPECT_FLOAT_EQ(v, 0.5f);
  expectNear(b.transform().localPosition(), {4.f, 0.f, 0.f});
}

TEST_F(TweenTest, KillStandaloneLeavesTheObjectsTweensInsideASequence) {
  auto& a = world().createObject("a");
  bool landed = false;
  tw().sequence()
      .append(tw().moveLocal(a, {4.f, 0.f, 0.f}, 1.f).ease(Ease::Linear))
      .appendCallback([&landed] { landed = true; });
  tw().scaleLocal(a, {2.f, 2.f, 2.f}, 1.f).ease(Ease::Linear);
  frames(2, 0.25f);
  // Only the free scale tween is stopped. The move has the same target but is part of a sequence,
  // and stopping it would break the steps that depend on it.
  EXPECT_EQ(tw().killStandalone(a), 1);
  frames(3, 0.25f);
  expectNear(a.transform().localPosition(), {4.f, 0.f, 0.f});
  // The scale was stopped half way from 1 to 2 and stays there while the move finishes.
  expectNear(a.transform().localScale(), {1.5f, 1.5f, 1.5f});
  EXPECT_TRUE(landed);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsCallbacks) {
  float v = 0.f, w = 0.f, spin = 0.f;
  tw().sequence()
      .append(tweenFloat(v, 1.f, 1.f).onComplete(note("v")))
      .appendCallback(note("cb"))
      .append(tweenFloat(w, 5.f, 1.f))
      .onComplete(note("done"))
      .id(6);
  // Shares id 6 with the sequence to show that one call treats the two differently: an endless
  // tween has no end to jump to.
  tweenFloat(spin, 1.f, 1.f).loops(-1, LoopType::Yoyo).id(6);
  frames(1, 0.25f);
  EXPECT_EQ(tw().complete(6), 1);  // the endless one is left running
  EXPECT_EQ(v, 1.f);
  // The second tween had not started after 0.25 s, yet completing the sequence brings it to its
  // end too.
  EXPECT_EQ(w, 5.f);
  EXPECT_EQ(events, (Events{"v", "cb", "done"}));
  EXPECT_TRUE(tw().isTweening(6));
}

TEST_F(TweenTest, KillingAndMakingTweensInsideCallbacksIsSafe) {
  float a = 0.f, b = 0.f, c = 0.f;
  tweenFloat(a, 1.f, 0.25f)
      .onComplete([&] {
        tw().kill(7);  // stops b where it is
        tw().kill(8);  // this very tween: already done, nothing happens
        // Adds a tween while the service is in the middle of stepping the others, so its list
        // changes under way.
        tweenFloat(c, 1.f, 1.f).ease(Ease::Linear).id(9);
      })
      .id(8);
  tweenFloat(b, 1.f, 1.f).ease(Ease::Linear).id(7);
  auto& s = tw().sequence();
  // The sequence kills itself from its first callback. The second is due at the same moment and
  // must not run any more.
  s.appendCallback([&] { tw().kill(10); }).appendCallback(note("after kill")).id(10);
  frames(1, 0.25f);
  EXPECT_FALSE(tw().isTweening(7));
  EXPECT_TRUE(tw().isTweening(9));
  EXPECT_EQ(c, 0.f);  // made during the step: starts with the next one
  // Records whatever b was when it was killed, since only its standing still afterwards matters
  // here.
  const float frozen = b;
  frames(1, 0.25f);
  EXPECT_FLOAT_EQ(c, 0.25f);
  EXPECT_EQ(b, frozen);
  EXPECT_TRUE(events.empty());
  // Only c is left: a has finished, and b and the sequence were killed.
  EXPECT_EQ(tw().count(), 1);
}

}  // namespace
