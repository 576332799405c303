/*
 * Registers the editor's two component types, KyWallEditor and KyEditorEntry, with the registry
 * passed in.
 */
#include "editor/EditorComponents.h"

#include "editor/KyEditorEntry.h"
#include "editor/KyWallEditor.h"

namespace editor {

void registerEditorComponents(engine::ComponentRegistry& registry) {
  KyWallEditor::registerType(registry);
  KyEditorEntry::registerType(registry);
}

}  // namespace editor
