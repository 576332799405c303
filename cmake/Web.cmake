# The browser build: the same engine, game and renderer compiled to WebAssembly with emscripten,
# GLFW's JavaScript window, WebGL 2, OpenAL and a data folder kept in IndexedDB. Included from
# the top-level CMakeLists.txt when the toolchain is emscripten; nothing native is built then.
#
# Output: housecoat.js, housecoat.wasm, housecoat.data (the content) and the page, in
# HC_WEB_DIST, ready for any static server.

set(HC_WEB_DIST "${CMAKE_SOURCE_DIR}/build/web-dist" CACHE PATH "Where the browser build is assembled")

add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(HC_WERROR)
  add_compile_options(-Werror)
endif()
# Smallest code: the download is what a phone waits for. Link-time optimisation across the
# game and the engine takes a further tenth off the wasm.
add_compile_options(-Oz -flto)
add_link_options(-Oz -flto)
# The JSON code throws; emscripten turns exceptions off unless told. WebAssembly's own
# exceptions, which every browser with WebGL 2 and wasm of today has: no JavaScript wrapper
# round every call that may throw (a twentieth off the download).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Host headers must not go on the include path as a whole (glibc's would shadow emscripten's):
# only the header-only libraries we use are linked into a folder of the build tree.
set(HC_WEB_INCLUDE "${CMAKE_BINARY_DIR}/hc-include")
file(MAKE_DIRECTORY "${HC_WEB_INCLUDE}")
foreach(pair "nlohmann=/usr/include/nlohmann" "glm=/usr/include/glm" "stb=/usr/include/stb")
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 link_name)
  list(GET parts 1 target)
  if(NOT EXISTS "${target}")
    message(FATAL_ERROR "web build: ${target} is missing (bash scripts/setup installs it)")
  endif()
  if(NOT EXISTS "${HC_WEB_INCLUDE}/${link_name}")
    file(CREATE_LINK "${target}" "${HC_WEB_INCLUDE}/${link_name}" SYMBOLIC)
  endif()
endforeach()

set(HC_CONTENT_DIR "/content")

set(HC_THIRD_PARTY_INCLUDES ${HC_WEB_INCLUDE} ${HC_WEB_INCLUDE}/stb)
set(HC_THIRD_PARTY_LIBS)
include(${CMAKE_CURRENT_LIST_DIR}/Libraries.cmake)

# The sound effects are made from code on their first play: their synthesis is compiled for
# speed (all of them in about 25 ms rather than 100 at -Oz, for a few hundred bytes).
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/audio/ClipSynth.cpp PROPERTIES COMPILE_OPTIONS -O2)

# The browser's own loop, touch, sound and page calls, over the renderer and the OpenAL voices
# that the desktop uses too.
file(GLOB HC_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
add_executable(housecoat ${HC_WEB_SOURCES} ${HC_GLES_SOURCES} ${HC_OPENAL_VOICES_SOURCES})
target_link_libraries(housecoat PRIVATE hc_platform_shared)
set_target_properties(housecoat PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${HC_WEB_DIST}")

# Everything in content/ but its notes is packed into housecoat.data and mounted at /content,
# made smaller for the download first (scripts/web_content.py: the fonts cut to the glyphs the
# texts use, JSON without spaces, no sound files: the browser game makes its effects from code).
file(GLOB_RECURSE HC_WEB_CONTENT CONFIGURE_DEPENDS content/*)
list(FILTER HC_WEB_CONTENT EXCLUDE REGEX "\\.md$")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(HC_WEB_PACKED "${CMAKE_BINARY_DIR}/web-content")
set(HC_WEB_PACKER "${CMAKE_SOURCE_DIR}/scripts/web_content.py")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/web-content.stamp"
  COMMAND ${Python3_EXECUTABLE} ${HC_WEB_PACKER} ${CMAKE_SOURCE_DIR}/content ${HC_WEB_PACKED}
  COMMAND ${CMAKE_COMMAND} -E touch "${CMAKE_BINARY_DIR}/web-content.stamp"
  DEPENDS ${HC_WEB_CONTENT} ${HC_WEB_PACKER}
  VERBATIM)
add_custom_target(hc_web_content DEPENDS "${CMAKE_BINARY_DIR}/web-content.stamp")
set(HC_WEB_PRE_JS "${CMAKE_SOURCE_DIR}/platform/web/pre.js")
set(HC_WEB_LIB_JS "${CMAKE_SOURCE_DIR}/platform/web/library_housecoat.js")
set(HC_WEB_SAVES_JS "${CMAKE_SOURCE_DIR}/platform/web/library_saves.js")
set(HC_WEB_A11Y_JS "${CMAKE_SOURCE_DIR}/platform/web/library_a11y.js")
target_link_options(housecoat PRIVATE
  -sUSE_GLFW=3
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # 64-bit integers cross to JavaScript as BigInt, and text is decoded by the browser's own
  # TextDecoder: neither needs emscripten's JavaScript stand-in.
  -sWASM_BIGINT -sTEXTDECODER=2
  -lopenal
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  # The small allocator: 3 KB less to download.
  -sMALLOC=emmalloc
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=['_main','_hc_command','_hc_ad_close','_hc_page_shown','_hc_sound_unlocked','_hc_clipboard_text','_hc_focus_leaves','_hc_focus_enter']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap']"
  --pre-js "${HC_WEB_PRE_JS}"
  "SHELL:--js-library ${HC_WEB_LIB_JS}"
  "SHELL:--js-library ${HC_WEB_SAVES_JS}"
  "SHELL:--js-library ${HC_WEB_A11Y_JS}"
  --preload-file "${HC_WEB_PACKED}@/content")
add_dependencies(housecoat hc_web_content)
set_property(TARGET housecoat APPEND PROPERTY LINK_DEPENDS "${CMAKE_BINARY_DIR}/web-content.stamp" ${HC_WEB_PRE_JS} ${HC_WEB_LIB_JS} ${HC_WEB_SAVES_JS} ${HC_WEB_A11Y_JS})

# The page and its files, copied beside the program whenever they change (the page without its
# comment lines: scripts/web_page.py).
file(GLOB HC_WEB_PAGE CONFIGURE_DEPENDS platform/web/*.html platform/web/*.css platform/web/*.svg
  platform/web/*.webmanifest platform/web/icons/*.png)
set(HC_WEB_PAGE_COPIER "${CMAKE_SOURCE_DIR}/scripts/web_page.py")
set(HC_WEB_PAGE_OUT)
foreach(f ${HC_WEB_PAGE})
  file(RELATIVE_PATH n "${CMAKE_SOURCE_DIR}/platform/web" "${f}")
  add_custom_command(OUTPUT "${HC_WEB_DIST}/${n}"
    COMMAND ${Python3_EXECUTABLE} ${HC_WEB_PAGE_COPIER} "${f}" "${HC_WEB_DIST}/${n}"
    DEPENDS "${f}" "${HC_WEB_PAGE_COPIER}" VERBATIM)
  list(APPEND HC_WEB_PAGE_OUT "${HC_WEB_DIST}/${n}")
endforeach()
add_custom_target(hc_web_page ALL DEPENDS ${HC_WEB_PAGE_OUT})

# The service worker, versioned by what it keeps: written after the program and the page.
set(HC_WEB_SW_IN "${CMAKE_SOURCE_DIR}/platform/web/sw.js.in")
add_custom_command(OUTPUT "${HC_WEB_DIST}/sw.js"
  COMMAND ${CMAKE_COMMAND} -DDIST=${HC_WEB_DIST} -DTEMPLATE=${HC_WEB_SW_IN}
    -P ${CMAKE_CURRENT_LIST_DIR}/WebServiceWorker.cmake
  DEPENDS housecoat ${HC_WEB_PAGE_OUT} "${HC_WEB_SW_IN}" ${CMAKE_CURRENT_LIST_DIR}/WebServiceWorker.cmake
    "${HC_WEB_DIST}/housecoat.wasm"
  VERBATIM)
add_custom_target(hc_web_sw ALL DEPENDS "${HC_WEB_DIST}/sw.js")
