# Fuzz targets (fuzz/*.cpp, each defining LLVMFuzzerTestOneInput).
# With HC_FUZZ (clang only) everything is built with libFuzzer's coverage, AddressSanitizer and
# UndefinedBehaviorSanitizer, and each target is a fuzzer. Without it, each target is a plain
# program that replays its committed inputs, and ctest runs it: the regressions stay fixed under
# any compiler.
option(HC_FUZZ "Build the fuzz targets with libFuzzer (clang)" OFF)

if(HC_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "HC_FUZZ needs clang (use the fuzz preset)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(hc_fuzz_target name)
  set(source ${CMAKE_SOURCE_DIR}/fuzz/${name}.cpp)
  if(NOT EXISTS ${source})
    return()
  endif()
  set(exe fuzz_${name})
  if(HC_FUZZ)
    add_executable(${exe} ${source})
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${exe} ${source} ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
  endif()
  target_link_libraries(${exe} PRIVATE ${ARGN})
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY HC_FUZZ_TARGETS ${exe})

  # Replays the regressions and the seed inputs.
  set(inputs "")
  foreach(dir regressions/${name} corpus/${name})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/fuzz/${dir})
      list(APPEND inputs ${CMAKE_SOURCE_DIR}/fuzz/${dir})
    endif()
  endforeach()
  if(HC_TESTS AND inputs)
    if(HC_FUZZ)
      add_test(NAME fuzz.${name} COMMAND ${exe} -runs=0 ${inputs})
    else()
      add_test(NAME fuzz.${name} COMMAND ${exe} ${inputs})
    endif()
    set_tests_properties(fuzz.${name} PROPERTIES ENVIRONMENT "HC_CONTENT_DIR=${HC_CONTENT_DIR}" LABELS fuzz)
  endif()
endfunction()

# Called once the whole tree is read, so every library named here exists.
function(hc_fuzz_targets)
  hc_fuzz_target(json_records hc_game)
  hc_fuzz_target(templates hc_game)
  hc_fuzz_target(prefs_file hc_game)
  hc_fuzz_target(house_lists hc_game)
  hc_fuzz_target(driver_lines hc_headless)
  # A wall's share code, as links and pastes hand it over.
  hc_fuzz_target(wall_codes hc_puzzle)
  # The services kit's storage file and configuration loader.
  if(EXISTS ${CMAKE_SOURCE_DIR}/kit/Storage.h)
    hc_fuzz_target(kit_storage hc_game)
  endif()
  if(EXISTS ${CMAKE_SOURCE_DIR}/kit/RemoteConfigManager.h)
    hc_fuzz_target(kit_config hc_game)
  endif()
  get_property(all GLOBAL PROPERTY HC_FUZZ_TARGETS)
  if(all)
    add_custom_target(fuzzers DEPENDS ${all})
  endif()
endfunction()
cmake_language(DEFER CALL hc_fuzz_targets)
