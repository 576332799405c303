#pragma once
// The HUD's move-tip button. Hidden until a tip can be had on this wall: after a while on the
// wall on desktop, at once on a phone, where the video mark shows that it plays a video first.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Ky_TipButton : public engine::Component {
 public:
  static void registerType(engine::ComponentRegistry& r);
  engine::ObjRef button;     // the pressable control
  engine::ObjRef videoMark;  // the "video" mark, on phones

  void setOffered(bool offered, bool needsVideo);
  bool offered() const;
};
