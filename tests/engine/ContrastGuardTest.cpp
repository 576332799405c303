// Text that stands out from what is behind it, on the canvas draw list.
#include <gtest/gtest.h>

#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/ContrastGuard.h"

namespace {
using engine::ContrastGuard;
using engine::UiDrawItem;
using engine::UiDrawKind;

UiDrawItem item(UiDrawKind kind, engine::UiRect r, glm::vec4 colour) {
  UiDrawItem i;
  i.kind = kind;
  i.rect = r;
  i.color = colour;
  i.fontSize = 30.f;
  return i;
}

const glm::vec4 kCream{0.99f, 0.97f, 0.92f, 1.f}, kOrange{0.98f, 0.55f, 0.38f, 1.f},
    kInk{0.18f, 0.2f, 0.27f, 1.f};

TEST(ContrastGuard, AFillTooCloseToItsTextTurnsUntilTheyStandApartAndKeepsItsHue) {
  std::vector<UiDrawItem> items{item(UiDrawKind::Image, {0, 0, 200, 80}, kOrange),
                                item(UiDrawKind::Text, {10, 10, 180, 60}, kCream)};
  ASSERT_LT(ContrastGuard::contrast(kOrange, kCream), 4.5f);
  ContrastGuard::apply(items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_GE(ContrastGuard::contrast(items[0].color, kCream), 4.5f);
  EXPECT_GT(items[0].color.x, items[0].color.y) << "still an orange, darker";
  EXPECT_GT(items[0].color.y, items[0].color.z);
  EXPECT_EQ(items[1].color, kCream) << "the words keep their colour";
}

TEST(ContrastGuard, TextOverTheWorldOrAShadeGetsAPlateAndGoodPairsAreLeftAlone) {
  const glm::vec4 shade{0.05f, 0.06f, 0.1f, 0.55f};
  std::vector<UiDrawItem> items{
      item(UiDrawKind::Text, {0, 0, 100, 40}, kInk), item(UiDrawKind::Image, {0, 100, 400, 400}, shade),
      item(UiDrawKind::Text, {10, 110, 100, 40}, kCream), item(UiDrawKind::Image, {0, 600, 200, 80}, kCream),
      item(UiDrawKind::Text, {10, 610, 180, 60}, kInk)};
  ContrastGuard::apply(items);
  ASSERT_EQ(items.size(), 7u) << "a plate under each of the first two texts";
  EXPECT_EQ(items[0].kind, UiDrawKind::Image);
  EXPECT_GE(ContrastGuard::contrast(items[0].color, kInk), 4.5f) << "a light plate under dark words";
  EXPECT_EQ(items[2].color, shade) << "the shade itself is left as it is";
  EXPECT_EQ(items[3].kind, UiDrawKind::Image);
  EXPECT_GE(ContrastGuard::contrast(items[3].color, kCream), 4.5f) << "a dark plate under light words";
  EXPECT_EQ(items[5].color, kCream) << "ink on cream already stands out";
}

TEST(ContrastGuard, SmallTextIsDrawnInInkOrWhiteWhicheverItLeansTo) {
  std::vector<UiDrawItem> items{
      item(UiDrawKind::Image, {0, 0, 200, 80}, kCream), item(UiDrawKind::Text, {10, 10, 180, 20}, kInk),
      item(UiDrawKind::Image, {0, 100, 200, 80}, kOrange), item(UiDrawKind::Text, {10, 110, 180, 20}, kCream),
      item(UiDrawKind::Text, {10, 300, 180, 20}, kCream)};
  for (auto& i : items) i.fontSize = 12.f;
  ContrastGuard::apply(items);
  ASSERT_EQ(items.size(), 6u) << "a plate under the last, over the world";
  EXPECT_EQ(items[1].color, ContrastGuard::kInk) << "dark words on cream: ink";
  EXPECT_EQ(items[3].color, ContrastGuard::kWhite) << "light words on orange: white";
  EXPECT_GE(ContrastGuard::contrast(items[2].color, ContrastGuard::kWhite), 4.5f);
  EXPECT_EQ(items[5].color, ContrastGuard::kWhite);
  EXPECT_GE(ContrastGuard::contrast(items[4].color, ContrastGuard::kWhite), 4.5f) << "on a dark plate";
}

}  // namespace
