// Every level's paint must stand apart from the sky and the ground it is seen against, by the
// colour difference people see (CIEDE2000), not by raw channel distance.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/Var.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "support/GameplayFixture.h"

namespace {

// Turns sRGB colours into CIE L*a*b* and measures how far apart two of them look with CIEDE2000.
// Each colour goes through toLab first, since ciede2000 works on Lab values alone. One test pins
// the formula to known pairs and checks where white lands. The other launches a level, reads the
// backdrop colours from the live scene objects and holds every listed paint against each of them.
struct Lab {
  double L, a, b;
};

double toLinear(double u) { return u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4); }

// sRGB in 0..1 to CIE L*a*b* under D65.
Lab toLab(const glm::vec4& c) {
  const double r = toLinear(c.x), g = toLinear(c.y), b = toLinear(c.z);
  // Dividing x and z by the D65 white point brings white to about 1 on all three axes, so its a
  // and b come out near 0. The weights for y already sum to 1.
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  // The cube root is too steep near zero, so dark values take a straight line instead. Black gives
  // 16/116, which makes L exactly 0.
  auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
  return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double deg(double r) { return r * 180.0 / std::numbers::pi; }
double rad(double d) { return d * std::numbers::pi / 180.0; }

// Sharma, Wu and Dalal's formulation.
double ciede2000(const Lab& p, const Lab& q) {
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cm = (c1 + c2) / 2;
  const double c7 = std::pow(cm, 7);
  // Stretches the a axis for dull colours: g is 0.5 for two greys and falls towards 0 as chroma
  // grows well past 25. The constant term keeps the divisor above zero.
  const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
  const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
  auto hue = [](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    const double h = deg(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  const double dL = q.L - p.L, dC = c2p - c1p;
  double dh = 0;
  // Takes the short way round the hue circle: from 350 to 10 the raw difference is -340, which
  // becomes 20. A grey has no hue, so its difference stays 0.
  if (c1p * c2p != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
  const double lm = (p.L + q.L) / 2, cmp = (c1p + c2p) / 2;
  // If either colour is grey its hue is 0, so the plain sum is already the other colour's hue and
  // must not be halved.
  double hm = h1 + h2;
  if (c1p * c2p != 0) {
    // Hues more than 180 apart average across the 0/360 seam: 350 and 10 sum to 360, giving a mean
    // of 0 rather than 180.
    if (std::abs(h1 - h2) <= 180)
      hm = (h1 + h2) / 2;
    else
      hm = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) +
                   0.32 * std::cos(rad(3 * hm + 6)) - 0.20 * std::cos(rad(4 * hm - 63));
  const double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
  const double cmp7 = std::pow(cmp, 7);
  const double rc = 2 * std::sqrt(cmp7 / (cmp7 + std::pow(25.0, 7)));
  const double sl = 1 + 0.015 * (lm - 50) * (lm - 50) / std::sqrt(20 + (lm - 50) * (lm - 50));
  const double sc = 1 + 0.045 * cmp, sh = 1 + 0.015 * cmp * t;
  // Couples the chroma and hue terms for strong blues. dTheta peaks at 30 when the mean hue is 275
  // and fades quickly on either side, so elsewhere this is almost nothing.
  const double rt = -std::sin(rad(2 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                   rt * (dC / sc) * (dH / sh));
}

TEST(ColourDifference, MatchesPublishedPairs) {
  // From the published CIEDE2000 test data (Lab in, difference out).
  const struct {
    Lab p, q;
    double want;
  } cases[] = {{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
               {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0},
               {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
               {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
               {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
               {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373}};
  for (const auto& c : cases) {
    EXPECT_NEAR(ciede2000(c.p, c.q), c.want, 1e-4);
    // The difference must not depend on argument order, which also exercises the hue wrap in both
    // directions.
    EXPECT_NEAR(ciede2000(c.q, c.p), c.want, 1e-4);
  }
  // White in sRGB is L 100, a 0, b 0.
  const Lab white = toLab({1, 1, 1, 1});
  EXPECT_NEAR(white.L, 100, 0.01);
  EXPECT_NEAR(white.a, 0, 0.05);
  EXPECT_NEAR(white.b, 0, 0.05);
}

class BackdropContrastTest : public testsupport::GameplayTest {};

// The sky, the lawn and the glow that rises behind a finished house, as the gameplay scene
// draws them, against every paint a level can have.
TEST_F(BackdropContrastTest, EveryPaintStandsApartFromSkyAndGround) {
  launch(1);
  auto* camera = find("CameraPivot/Main Camera")->getComponent<engine::Camera>();
  auto* ground = find("Ground")->getComponent<engine::MeshRenderer>();
  auto* glow = find("Ground/Gradient")->getComponent<engine::MeshRenderer>();
  ASSERT_TRUE(camera && ground && glow);
  const std::pair<const char*, glm::vec4> backdrops[] = {
      {"sky", camera->clearColor}, {"ground", ground->material().color}, {"glow", glow->material().color}};
  // The last entry is none of the six named paints, so the colour getWallColor gives for such a
  // value is held to the same limit.
  const Var::WALL_PAINT paints[] = {
      Var::PINK, Var::BLUE, Var::RED, Var::PURPLE, Var::GREEN, Var::YELLOW, static_cast<Var::WALL_PAINT>(99)};
  for (auto& [name, colour] : backdrops)
    for (Var::WALL_PAINT paint : paints) {
      const double d = ciede2000(toLab(colour), toLab(Var::getWallColor(paint)));
      EXPECT_GE(d, 25.0) << name << " against paint " << paint;
    }
}

}  // namespace
