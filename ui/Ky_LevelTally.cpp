/*
 * Turns a finished level's tally into two lines of text and hides the object when there is no
 * tally. The text builders are static and work from the tally alone.
 */
#include "ui/Ky_LevelTally.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

namespace {
std::string stars(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\u2605";
  return s;
}
}  // namespace

std::string Ky_LevelTally::totalText(const LevelTally& t) {
  std::string text = std::to_string(t.swipes) + (t.swipes == 1 ? " swipe" : " swipes");
  if (t.par) text += " \u00b7 level par " + std::to_string(*t.par);
  return text;
}

std::string Ky_LevelTally::nextStarText(const LevelTally& t) {
  if (t.nextStar == 0) return "top score: every wall in par";
  std::string need;
  // The swipe limit replaces the wall rule when both are set, and a skip goes in front of either:
  // a skip with a limit of 30 gives "no skip, 30 swipes or fewer".
  if (t.everyWallInPar) need = "every wall in par";
  if (t.atMostSwipes) need = std::to_string(*t.atMostSwipes) + " swipes or fewer";
  if (t.withoutSkip) need = need.empty() ? "no skipped wall" : "no skip, " + need;
  return stars(t.nextStar) + " next time: " + need;
}

void Ky_LevelTally::show(const std::optional<LevelTally>& tally) {
  gameObject().setActive(tally.has_value());
  if (!tally) return;
  if (total) total->text = totalText(*tally);
  if (nextStar) nextStar->text = nextStarText(*tally);
}

void Ky_LevelTally::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_LevelTally>("Ky_LevelTally")
      .field("total", &Ky_LevelTally::total)
      .field("nextStar", &Ky_LevelTally::nextStar);
}
