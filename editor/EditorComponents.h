#pragma once
namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace editor {
// The editor's components, for game::registerComponents.
void registerEditorComponents(engine::ComponentRegistry& registry);
// The editor's driver commands and its state section.
void installEditorAutomation(engine::Engine& engine);
// The scene the editor lives in.
inline constexpr const char* kEditorScene = "WallEditor";
}  // namespace editor
