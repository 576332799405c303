/*
 * Loads the editor scene when a control calls open, which registerType exposes by name for scenes
 * to bind.
 */
#include "editor/KyEditorEntry.h"

#include "editor/EditorComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

void KyEditorEntry::open() { gameObject().world().loadScene(editor::kEditorScene); }

void KyEditorEntry::registerType(engine::ComponentRegistry& r) {
  r.add<KyEditorEntry>("KyEditorEntry").method("open", &KyEditorEntry::open);
}
