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

std::string Ky_LevelTally::totalText(int swipes, std::optional<int> par) {
  std::string text = std::to_string(swipes) + (swipes == 1 ? " swipe" : " swipes");
  if (par) text += " \u00b7 level par " + std::to_string(*par);
  return text;
}

std::string Ky_LevelTally::nextStarText(const std::optional<level::NextStar>& next) {
  if (!next) return "";
  if (next->stars == 0) return "top score: every wall in par";
  std::string need;
  if (next->everyWallInPar) need = "every wall in par";
  if (next->atMostSwipes) need = std::to_string(*next->atMostSwipes) + " swipes or fewer";
  if (next->withoutSkip) need = need.empty() ? "no skipped wall" : "no skip, " + need;
  return stars(next->stars) + " next time: " + need;
}

void Ky_LevelTally::show(const std::vector<level::WallScore>& walls) {
  const std::optional<int> judged = level::levelStars(walls);
  gameObject().setActive(judged.has_value());
  int swipes = 0;
  for (const level::WallScore& w : walls) swipes += w.swipes;
  if (total) total->text = totalText(swipes, level::levelPar(walls));
  if (nextStar) nextStar->text = nextStarText(level::nextStar(walls));
}

void Ky_LevelTally::registerType(engine::ComponentRegistry& r) {
  r.add<Ky_LevelTally>("Ky_LevelTally")
      .field("total", &Ky_LevelTally::total)
      .field("nextStar", &Ky_LevelTally::nextStar);
}
