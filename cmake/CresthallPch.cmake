# Precompiled headers: the standard library, Qt Widgets and GoogleTest,
# parsed once per build and reused by every target that fits, so a test or a
# window's source does not parse them again (some 4 s of a compiler's time a
# source). A header built by GCC serves only a target compiled with the same
# code generation (-fPIC for libraries, -fPIE for programs, and -fPIC again
# for programs on Qt, which asks for it) and the macros it was built with, so
# there is one host per kind:
#
#   crest_pch_lib            libraries:               the standard library
#   crest_pch_lib_widgets    libraries on Qt Widgets: + Qt Widgets
#   crest_pch_exe            programs:                the standard library
#   crest_pch_exe_qt         programs on Qt Core:     the standard library
#   crest_pch_exe_widgets    programs on Qt Widgets:  + Qt Widgets
#   crest_pch_test           tests:                   + GoogleTest
#   crest_pch_test_qt        tests on Qt Core:        + GoogleTest
#   crest_pch_test_widgets   tests on Qt Widgets:     + Qt Widgets and GoogleTest
#
# Each header is some 100-230 MB, so targets share these rather than
# making their own. crest_target_defaults records every target;
# crest_apply_pch (at the end of the top-level CMakeLists.txt) picks each
# one's host from what lends it compile flags: Qt and GoogleTest linked by
# the target or passed on by a library it links. A header that does not fit
# its user is reported (-Winvalid-pch, an error under -Werror) rather than
# read again as text unseen. CRESTHALL_PCH=OFF turns it off; clang builds
# (fuzz.sh) have none.

option(CRESTHALL_PCH "Precompiled headers for the standard library, Qt Widgets and GoogleTest" ON)

set(_crest_pch_std
  <algorithm> <array> <atomic> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <deque>
  <filesystem> <fstream> <functional> <iostream> <map> <memory> <mutex> <optional> <set>
  <sstream> <string> <string_view> <thread> <unordered_map> <utility> <vector>)
set(_crest_pch_widgets
  <QApplication> <QColor> <QCoreApplication> <QImage> <QObject> <QPainter> <QPixmap>
  <QString> <QTimer> <QWidget>)
set(_crest_pch_gtest <gmock/gmock.h> <gtest/gtest.h>)

# GCC 12 does not hold code that comes from a precompiled header as a system
# header's when it warns after inlining, so the standard library's string and
# copy functions inlined into ours bring up its known false findings of
# bounds and overreads (none of them show with the headers read as text).
# These warnings are left to the build without precompiled headers.
set(_crest_pch_quiet -Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow -Wno-restrict)

function(crest_record_pch target)
  if(CRESTHALL_PCH)
    set_property(GLOBAL APPEND PROPERTY CRESTHALL_PCH_TARGETS ${target})
  endif()
endfunction()

# Whether `wanted` lends `target` its compile flags, macros and include
# folders: linked by `target` itself, or passed on by what it links through
# their INTERFACE_LINK_LIBRARIES, as CMake passes them (a $<LINK_ONLY:x> item,
# a static library's private link, passes on nothing to compile with).
function(_crest_compiles_with target wanted out)
  set(found FALSE)
  get_target_property(queue ${target} LINK_LIBRARIES)
  if(NOT queue)
    set(queue "")
  endif()
  set(seen ${target})
  list(LENGTH queue left)
  while(left GREATER 0 AND NOT found)
    list(POP_FRONT queue raw)
    list(LENGTH queue left)
    _crest_link_item("${raw}" item)
    if(item STREQUAL "" OR item IN_LIST seen)
      continue()
    endif()
    if(item IN_LIST wanted)
      set(found TRUE)
      break()
    endif()
    list(APPEND seen ${item})
    if(NOT TARGET ${item})
      continue()
    endif()
    get_target_property(more ${item} INTERFACE_LINK_LIBRARIES)
    if(NOT more)
      continue()
    endif()
    foreach(next IN LISTS more)
      if(NOT next MATCHES "^\\$<LINK_ONLY:")
        list(APPEND queue "${next}")
      endif()
    endforeach()
    list(LENGTH queue left)
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_crest_pch_host name kind headers libs)
  if(kind STREQUAL "exe")
    add_executable(${name} ${PROJECT_SOURCE_DIR}/cmake/pch/pch_host.cpp)
  else()
    add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/pch_host.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${libs})
  target_compile_options(${name} PRIVATE ${CRESTHALL_WARNINGS} ${_crest_pch_quiet})
  target_precompile_headers(${name} PRIVATE ${headers})
  set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
endfunction()

function(crest_apply_pch)
  if(NOT CRESTHALL_PCH)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(STATUS "Precompiled headers are built for GCC only")
    return()
  endif()
  set(widgets ${_crest_pch_std} ${_crest_pch_widgets})
  _crest_pch_host(crest_pch_lib lib "${_crest_pch_std}" "")
  _crest_pch_host(crest_pch_lib_widgets lib "${widgets}" Qt6::Widgets)
  _crest_pch_host(crest_pch_exe exe "${_crest_pch_std}" "")
  _crest_pch_host(crest_pch_exe_qt exe "${_crest_pch_std}" Qt6::Core)
  _crest_pch_host(crest_pch_exe_widgets exe "${widgets}" Qt6::Widgets)
  _crest_pch_host(crest_pch_test exe "${_crest_pch_std};${_crest_pch_gtest}"
    "GTest::gtest;GTest::gmock")
  _crest_pch_host(crest_pch_test_qt exe "${_crest_pch_std};${_crest_pch_gtest}"
    "Qt6::Core;GTest::gtest;GTest::gmock")
  _crest_pch_host(crest_pch_test_widgets exe "${widgets};${_crest_pch_gtest}"
    "Qt6::Widgets;GTest::gtest;GTest::gmock")

  get_property(targets GLOBAL PROPERTY CRESTHALL_PCH_TARGETS)
  list(REMOVE_DUPLICATES targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources MATCHES "\\.(cpp|cc|cxx)(;|$)")
      continue()
    endif()
    _crest_compiles_with(${target} "Qt6::Widgets;Qt::Widgets" on_widgets)
    _crest_compiles_with(${target} "Qt6::Core;Qt::Core" on_qt)
    if(type STREQUAL "EXECUTABLE")
      _crest_compiles_with(${target} "GTest::gtest;GTest::GTest;GTest::gtest_main" is_test)
      if(is_test)
        set(host crest_pch_test)
      else()
        set(host crest_pch_exe)
      endif()
    elseif(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$")
      set(host crest_pch_lib)
    else()
      continue()
    endif()
    if(on_widgets)
      set(host ${host}_widgets)
    elseif(on_qt AND type STREQUAL "EXECUTABLE")
      set(host ${host}_qt)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${host})
    target_compile_options(${target} PRIVATE ${_crest_pch_quiet})
  endforeach()
endfunction()
