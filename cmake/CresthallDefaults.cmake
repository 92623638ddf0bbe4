# One place for target defaults: warnings, -Werror under CI, sanitizers.

# The warnings every target is built with (-Wpedantic also changes what the
# compiler defines, so precompiled headers are built with the same).
set(CRESTHALL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wno-unused-parameter)

function(crest_target_defaults target)
  crest_record_pch(${target})
  target_compile_options(${target} PRIVATE ${CRESTHALL_WARNINGS}
    $<$<BOOL:${CRESTHALL_WERROR}>:-Werror>)
  get_target_property(kind ${target} TYPE)
  # clang links its sanitizer runtimes into programs only, so a sanitized
  # shared library leaves their symbols to the program that loads it.
  if((kind STREQUAL "SHARED_LIBRARY" OR kind STREQUAL "MODULE_LIBRARY")
     AND NOT (CRESTHALL_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# What is linked keeps its debug sections compressed: every test program
# carries the static libraries it links, debug information and all, and the
# build folder's disk is mostly theirs.
add_link_options(-Wl,--compress-debug-sections=zlib)

if(CRESTHALL_SANITIZE)
  add_compile_options(-fsanitize=${CRESTHALL_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${CRESTHALL_SANITIZE})
endif()

# libFuzzer: every library is built with its coverage counters, so the
# fuzzer sees which paths of the parsers an input reached; the fuzz targets
# themselves link the fuzzer's main (crest_add_fuzzer).
if(CRESTHALL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "CRESTHALL_FUZZ needs clang (CXX=clang++-16); see scripts/fuzz.sh")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Folders (relative to the source root) left out of this build, for working on
# one area while another is half-written.
set(CRESTHALL_SKIP_FOLDERS "" CACHE STRING "Folders to leave out of the build")

# Adds every direct subfolder of the current folder that has a CMakeLists.txt,
# so that new areas join the build without editing a shared list.
function(crest_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${child})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt
       AND NOT rel IN_LIST CRESTHALL_SKIP_FOLDERS)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# crest_library(name SHARED|STATIC SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...]
#               LEVEL platform|logic|windows|deliverable)
# A library with its include/ folder public, the defaults applied, at its
# level (crest_level).
function(crest_library name kind)
  cmake_parse_arguments(ARG "" "LEVEL" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} ${kind} ${ARG_SOURCES})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  crest_target_defaults(${name})
  if(ARG_LEVEL)
    crest_level(${name} ${ARG_LEVEL})
  endif()
endfunction()

# crest_level(target platform|logic|windows|deliverable): the level of a
# library, as the house has four (the level check fails on a library with
# none, and on one that links a library of a level above its own):
#   platform     platform/*: the layer in place of the Windows facilities.
#   logic        models, protocols and logic: no Qt Widgets, crest_ui or SDL,
#                even through another library.
#   windows      windows and engines; the skin check links these to see the
#                binding tables their windows register.
#   deliverable  the thin .so with its exports (or its body), which others
#                reach only through those exports.
set(CRESTHALL_LEVELS platform logic windows deliverable)
function(crest_level name level)
  if(NOT level IN_LIST CRESTHALL_LEVELS)
    message(FATAL_ERROR
      "crest_level: ${name}: level must be one of ${CRESTHALL_LEVELS}, not ${level}")
  endif()
  get_target_property(had ${name} CRESTHALL_LEVEL)
  if(had AND NOT had STREQUAL level)
    message(FATAL_ERROR "crest_level: ${name} is already at level ${had}, not ${level}")
  endif()
  set_target_properties(${name} PROPERTIES CRESTHALL_LEVEL ${level})
  if(level STREQUAL "logic")
    set_property(GLOBAL APPEND PROPERTY CRESTHALL_LOGIC_LIBRARIES ${name})
  elseif(level STREQUAL "windows")
    set_property(GLOBAL APPEND PROPERTY CRESTHALL_WINDOW_LIBRARIES ${name})
  endif()
endfunction()
