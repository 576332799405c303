/*
 * Compares the easing function with a table of reference values, then checks it at and beyond both
 * ends of its range. Each row samples one curve at the same seven points, and GoogleTest runs it
 * as a separate test named after its label. The table allows an error of 1e-5, while the end test
 * asks for exact equality.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/tween/Ease.h"

namespace {
using engine::Ease;

// Reference values from an independent tweening library (ease-reference.md).
constexpr std::array<float, 7> kU = {0.f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.f};

// Entry i of values belongs to kU[i], so a new sample point needs a new column in each row.
// Duration matters to the elastic rows because period is in the same unit: for 0.4 and 0.25, u =
// 0.25 is 0.1 s, or 0.4 of a period, which gives 1 + 2^-2.5 x sin(54 deg) = 1.143015.
struct EaseRow {
  std::string label;
  Ease ease;
  float duration;
  float amplitude;
  float period;
  std::array<float, 7> values;
};

class EaseReferenceTest : public ::testing::TestWithParam<EaseRow> {};

TEST_P(EaseReferenceTest, MatchesTheReferenceTable) {
  const auto& row = GetParam();
  for (std::size_t i = 0; i < kU.size(); ++i)
    EXPECT_NEAR(engine::ease(row.ease, kU[i], row.duration, row.amplitude, row.period), row.values[i], 1e-5f)
        << row.label << " at u=" << kU[i];
}

// clang-format off
const EaseRow kRows[] = {
    {"Linear",     Ease::Linear,     1.f, 0.f, 0.f, {0.000000f, 0.100000f, 0.250000f, 0.500000f, 0.750000f, 0.900000f, 1.000000f}},
    {"InSine",     Ease::InSine,     1.f, 0.f, 0.f, {0.000000f, 0.012312f, 0.076120f, 0.292893f, 0.617317f, 0.843566f, 1.000000f}},
    {"InOutSine",  Ease::InOutSine,  1.f, 0.f, 0.f, {0.000000f, 0.024472f, 0.146447f, 0.500000f, 0.853553f, 0.975528f, 1.000000f}},
    {"OutQuad",    Ease::OutQuad,    1.f, 0.f, 0.f, {0.000000f, 0.190000f, 0.437500f, 0.750000f, 0.937500f, 0.990000f, 1.000000f}},
    {"InOutCubic", Ease::InOutCubic, 1.f, 0.f, 0.f, {0.000000f, 0.004000f, 0.062500f, 0.500000f, 0.937500f, 0.996000f, 1.000000f}},
    {"OutElastic_d0_4_p0_25", Ease::OutElastic, 0.4f,  1.f, 0.25f, {0.000000f, 0.732087f, 1.143015f, 0.990343f, 0.998293f, 1.001816f, 1.000000f}},
    {"OutElastic_d0_4_p0_65", Ease::OutElastic, 0.4f,  1.f, 0.65f, {0.000000f, 0.536913f, 0.899579f, 1.011081f, 1.005364f, 1.001842f, 1.000000f}},
    {"OutElastic_d0_5_p0_65", Ease::OutElastic, 0.5f,  1.f, 0.65f, {0.000000f, 0.557272f, 0.937314f, 1.023391f, 1.004891f, 1.000693f, 1.000000f}},
    {"OutElastic_d0_5_p0_75", Ease::OutElastic, 0.5f,  1.f, 0.75f, {0.000000f, 0.543227f, 0.911612f, 1.015625f, 1.005524f, 1.001580f, 1.000000f}},
    {"OutElastic_d0_75_p0_5", Ease::OutElastic, 0.75f, 1.f, 0.5f,  {0.000000f, 0.706107f, 1.125000f, 1.000000f, 0.996094f, 1.001148f, 1.000000f}},
    {"OutElastic_d1_a1_70158_p0_3", Ease::OutElastic, 1.f, 1.70158f, 0.3f, {0.000000f, 1.846140f, 0.700844f, 0.978366f, 1.005524f, 0.998047f, 1.000000f}},
    // Period 0 stands for 0.3 x duration and the default amplitude is 1.70158: the row above.
    {"OutElastic_d1_defaults", Ease::OutElastic, 1.f, engine::kElasticAmplitude, 0.f, {0.000000f, 1.846140f, 0.700844f, 0.978366f, 1.005524f, 0.998047f, 1.000000f}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, EaseReferenceTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return info.param.label; });

TEST(EaseEnds, ExactlyZeroAndOneOutsideTheUnitRange) {
  // Tweens land on their end values only if every curve ends exactly at 1, elastic included.
  for (Ease e :
       {Ease::Linear, Ease::InSine, Ease::InOutSine, Ease::OutQuad, Ease::InOutCubic, Ease::OutElastic}) {
    EXPECT_EQ(engine::ease(e, 0.f, 0.4f, 1.f, 0.25f), 0.f) << engine::easeName(e);
    // Input before the start is held at 0; Linear carried on would give -0.5 here.
    EXPECT_EQ(engine::ease(e, -0.5f, 0.4f, 1.f, 0.25f), 0.f) << engine::easeName(e);
    // The bare elastic formula still has 2^-10 of its swing left at u = 1, about 0.0008 with these
    // parameters, so an exact 1 needs the end to be handled apart from the curve.
    EXPECT_EQ(engine::ease(e, 1.f, 0.4f, 1.f, 0.25f), 1.f) << engine::easeName(e);
    EXPECT_EQ(engine::ease(e, 1.5f, 0.4f, 1.f, 0.25f), 1.f) << engine::easeName(e);
  }
}

}  // namespace
