// Text and controls that stand out from what is behind them, on the canvas draw list.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/ContrastGuard.h"
#include "support/EngineFixture.h"

namespace {
using engine::ContrastGuard;
using engine::UiDrawItem;
using engine::UiDrawKind;

// The font size of 30 counts as large text. A test about small text has to lower it itself, as the
// one with 12 does.
UiDrawItem item(UiDrawKind kind, engine::UiRect r, glm::vec4 colour) {
  UiDrawItem i;
  i.kind = kind;
  i.rect = r;
  i.color = colour;
  i.fontSize = 30.f;
  return i;
}

// Plain kInk means this colour. The guard's own ink is always written ContrastGuard::kInk here,
// and the two are not interchangeable in the expectations.
const glm::vec4 kCream{0.99f, 0.97f, 0.92f, 1.f}, kOrange{0.98f, 0.55f, 0.38f, 1.f},
    kInk{0.18f, 0.2f, 0.27f, 1.f};

TEST(ContrastGuard, AFillTooCloseToItsTextTurnsUntilTheyStandApartAndKeepsItsHue) {
  std::vector<UiDrawItem> items{item(UiDrawKind::Image, {0, 0, 200, 80}, kOrange),
                                item(UiDrawKind::Text, {10, 10, 180, 60}, kCream)};
  // The pair has to start below the 4.5 ratio, or the guard would have nothing to do and the test
  // would prove nothing.
  ASSERT_LT(ContrastGuard::contrast(kOrange, kCream), 4.5f);
  ContrastGuard::apply(items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_GE(ContrastGuard::contrast(items[0].color, kCream), 4.5f);
  // The hue is checked by the order of the channels: the orange starts at 0.98 > 0.55 > 0.38, and
  // red over green over blue has to survive the darkening.
  EXPECT_GT(items[0].color.x, items[0].color.y) << "still an orange, darker";
  EXPECT_GT(items[0].color.y, items[0].color.z);
  EXPECT_EQ(items[1].color, kCream) << "the words keep their colour";
}

TEST(ContrastGuard, TextOverTheWorldOrAShadeGetsAPlateAndGoodPairsAreLeftAlone) {
  // Partly transparent, so the world still shows through and the shade alone does not settle what
  // is behind the text.
  const glm::vec4 shade{0.05f, 0.06f, 0.1f, 0.55f};
  std::vector<UiDrawItem> items{
      item(UiDrawKind::Text, {0, 0, 100, 40}, kInk), item(UiDrawKind::Image, {0, 100, 400, 400}, shade),
      item(UiDrawKind::Text, {10, 110, 100, 40}, kCream), item(UiDrawKind::Image, {0, 600, 200, 80}, kCream),
      item(UiDrawKind::Text, {10, 610, 180, 60}, kInk)};
  ContrastGuard::apply(items);
  // Each plate goes in just before its text, which moves what follows: plate 0, text 1, shade 2,
  // plate 3, text 4, cream fill 5, text 6. The indices below follow this order.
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
  // Small enough for the stricter treatment: the words themselves are recoloured, where large text
  // keeps its colour.
  for (auto& i : items) i.fontSize = 12.f;
  ContrastGuard::apply(items);
  // The one plate goes in before the last text, so the first four items keep their places, the
  // plate is at 4 and its text at 5.
  ASSERT_EQ(items.size(), 6u) << "a plate under the last, over the world";
  EXPECT_EQ(items[1].color, ContrastGuard::kInk) << "dark words on cream: ink";
  EXPECT_EQ(items[3].color, ContrastGuard::kWhite) << "light words on orange: white";
  // The orange fill is turned as well, and is measured against the white now used, not the cream
  // the text came with.
  EXPECT_GE(ContrastGuard::contrast(items[2].color, ContrastGuard::kWhite), 4.5f);
  EXPECT_EQ(items[5].color, ContrastGuard::kWhite);
  EXPECT_GE(ContrastGuard::contrast(items[4].color, ContrastGuard::kWhite), 4.5f) << "on a dark plate";
}

TEST(ContrastGuard, APlateStopsAtTheControlDrawnBesideItsText) {
  const glm::vec4 grey{0.42f, 0.43f, 0.48f, 1.f};
  // A "-" control, its label over the world, a "+" control drawn after the label.
  std::vector<UiDrawItem> items{
      item(UiDrawKind::Image, {0, 0, 50, 50}, grey), item(UiDrawKind::Text, {50, 0, 160, 50}, kInk),
      item(UiDrawKind::Image, {210, 0, 50, 50}, grey), item(UiDrawKind::Text, {0, 200, 100, 40}, kInk)};
  ContrastGuard::apply(items);
  // The order is now control 0, plate 1, label 2, control 3, plate 4, text 5.
  ASSERT_EQ(items.size(), 6u);
  ASSERT_EQ(items[1].kind, UiDrawKind::Image) << "the label's plate";
  const engine::UiRect plate = items[1].rect;
  // The plate is drawn over the first control, which ends at x = 50, so its margin is cut there.
  // The control at 210 comes later in the list and hides whatever of the plate reaches under it.
  EXPECT_GE(plate.x, 50.f) << "it leaves the control before it uncovered";
  EXPECT_GT(plate.x + plate.w, 210.f) << "one drawn after it covers the plate itself";
  EXPECT_LT(plate.y, 0.f) << "and it keeps its margin where nothing is beside it";
  EXPECT_GT(plate.y + plate.h, 50.f);
  // Six pixels on every side: 0 - 6 and 200 - 6 for the corner, 100 + 12 and 40 + 12 for the size.
  EXPECT_EQ(items[4].rect, (engine::UiRect{-6, 194, 112, 52})) << "a text alone: the whole margin";
}

// The controls' faces: made solid, and outlined in ink or white when they do not stand out from
// what is drawn behind them.
class ControlOutlineTest : public testsupport::EngineTest {
 protected:
  // Only a named image gets a world object, and that object is how outlineControls can tell a
  // control's face from a plain image. Each named call creates a new object.
  UiDrawItem drawn(engine::UiRect r, glm::vec4 colour, const std::string& name = "") {
    UiDrawItem i = item(UiDrawKind::Image, r, colour);
    if (!name.empty()) i.object = &world().createObject(name);
    return i;
  }
};

TEST_F(ControlOutlineTest, AFaceThatDoesNotStandOutGetsTheOutlineThatStandsFurthest) {
  const glm::vec4 grey{0.6f, 0.6f, 0.65f, 1.f}, paleGrey{0.7f, 0.7f, 0.74f, 1.f},
      navy{0.1f, 0.12f, 0.3f, 1.f};
  struct Case {
    const char* what;
    std::optional<glm::vec4> behind;  // the opaque fill under the control, or the world
    glm::vec4 face;
    std::optional<glm::vec4> outline;  // none when the face stands out by itself
  };
  // A face is made solid before it is judged: the cream at 0.3 alpha becomes full cream, which
  // stands out from navy and needs no outline. Over the world there is no fill to compare with, so
  // the dark face and the light one both get an outline, white for navy and ink for cream.
  const Case cases[] = {
      {"grey on pale grey", paleGrey, grey, ContrastGuard::kInk},
      {"grey on navy", navy, grey, std::nullopt},
      {"cream on pale grey", paleGrey, kCream, ContrastGuard::kInk},
      {"navy on cream", kCream, navy, std::nullopt},
      {"navy on navy", navy, navy, ContrastGuard::kWhite},
      {"a see-through cream plate on navy", navy, {kCream.x, kCream.y, kCream.z, 0.3f}, std::nullopt},
      {"navy over the world", std::nullopt, navy, ContrastGuard::kWhite},
      {"cream over the world", std::nullopt, kCream, ContrastGuard::kInk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<UiDrawItem> items;
    if (c.behind) items.push_back(drawn({0, 0, 400, 400}, *c.behind));
    items.push_back(drawn({100, 100, 80, 40}, c.face, "Face"));
    items.push_back(item(UiDrawKind::Text, {100, 100, 80, 40}, kInk));
    items.push_back(drawn({200, 200, 80, 40}, c.face));  // an image that is no control
    // The list holds object pointers and not item indices, so it stays right when an outline is
    // inserted and the items move.
    const std::vector<const engine::GameObject*> faces{items[c.behind ? 1 : 0].object.get()};
    const std::size_t before = items.size();
    ContrastGuard::outlineControls(items, faces, 3.f);
    // The outline takes the face's old index, because it must be drawn before the face and so lie
    // under it.
    const std::size_t at = c.behind ? 1 : 0;  // where the face was
    if (!c.outline) {
      ASSERT_EQ(items.size(), before);
    } else {
      ASSERT_EQ(items.size(), before + 1);
      EXPECT_EQ(items[at].color, *c.outline);
      EXPECT_FALSE(items[at].object) << "the outline is no object of its own";
      EXPECT_EQ(items[at].rect, (engine::UiRect{97, 97, 86, 46})) << "3 pixels round the face, under it";
    }
    // Counted from the end, since the text and the plain image follow the face whether or not an
    // outline went in before it.
    const UiDrawItem& face = items[items.size() - 3];
    EXPECT_EQ(face.object.get(), faces[0]);
    EXPECT_EQ(face.color.w, 1.f) << "the face is solid";
    EXPECT_EQ(items.back().color, c.face) << "an image that is no control is left as it is";
  }
}

}  // namespace
