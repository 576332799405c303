# The libraries of the game, described once for the native and the browser build. The caller sets
# HC_THIRD_PARTY_INCLUDES (glm and stb headers) and HC_THIRD_PARTY_LIBS (nlohmann-json's target,
# or nothing where its headers are on the include path) before including this file.
#
# Layers, lowest first (docs/architecture.md; scripts/check_layers.py holds the include rules):
#   puzzle/   the wall model: grid, slide rule, stop graph, solver, simulator. No engine.
#   wallfile/ the wall file and the par table over the puzzle model; JSON, no engine.
#   engine/   our small engine; knows nothing of the game.
#   kit/ base/ board/ level/ ui/ ads/ editor/ game/   the game, the gameplay controller (game/) on top.
#   platform/ the executable's edges: shared code, headless, GLFW, OpenAL, GL ES, web.

file(GLOB_RECURSE HC_PUZZLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/puzzle/*.cpp)
add_library(hc_puzzle STATIC ${HC_PUZZLE_SOURCES})
target_include_directories(hc_puzzle PUBLIC ${CMAKE_SOURCE_DIR})

# The wall file and the par table, read and written over the puzzle model: the game, the editor
# and the catalogue tools share it.
file(GLOB HC_WALLFILE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/wallfile/*.cpp)
add_library(hc_wallfile STATIC ${HC_WALLFILE_SOURCES})
target_link_libraries(hc_wallfile PUBLIC hc_puzzle ${HC_THIRD_PARTY_LIBS})
target_include_directories(hc_wallfile SYSTEM PUBLIC ${HC_THIRD_PARTY_INCLUDES})

file(GLOB_RECURSE HC_ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
add_library(hc_engine STATIC ${HC_ENGINE_SOURCES})
target_include_directories(hc_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(hc_engine SYSTEM PUBLIC ${HC_THIRD_PARTY_INCLUDES})
target_link_libraries(hc_engine PUBLIC ${HC_THIRD_PARTY_LIBS})
target_compile_definitions(hc_engine PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
  HC_CONTENT_DIR="${HC_CONTENT_DIR}")

set(HC_GAME_FOLDERS kit base board level ui ads editor game)
set(HC_GAME_GLOBS)
foreach(folder ${HC_GAME_FOLDERS})
  list(APPEND HC_GAME_GLOBS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
endforeach()
file(GLOB_RECURSE HC_GAME_SOURCES CONFIGURE_DEPENDS ${HC_GAME_GLOBS})
add_library(hc_game STATIC ${HC_GAME_SOURCES})
target_link_libraries(hc_game PUBLIC hc_engine hc_puzzle hc_wallfile)

# What every platform shares: the automation driver, the options, the pointer reader.
file(GLOB HC_PLATFORM_SHARED_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/shared/*.cpp)
add_library(hc_platform_shared STATIC ${HC_PLATFORM_SHARED_SOURCES})
target_link_libraries(hc_platform_shared PUBLIC hc_game)

# Sources of the platform folders that wrap one library each, for the executables to pick from.
file(GLOB HC_GLES_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/gles/*.cpp)
set(HC_OPENAL_VOICES_SOURCES ${CMAKE_SOURCE_DIR}/platform/openal/AlVoices.cpp)
