// A fixture's footprint by the names wall layouts use; the rest of the class is its header.
#include "board/KyHomeObject.h"

#include "engine/scene/Registry.h"

void KyHomeObject::registerType(engine::ComponentRegistry& r) {
  r.add<KyHomeObject>("KyHomeObject")
      .field("size_x", &KyHomeObject::size_x)
      .field("size_y", &KyHomeObject::size_y);
}
