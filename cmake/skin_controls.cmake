# Writes the header of one skin's controls: each named control as a typed
# name (ui::ControlName<ui::Edit> for an <Edit name="...">), so a window that
# binds a control the skin lacks, or binds it as another class, does not
# build. Run as
#   cmake -DSKIN_ROOT=<skin folder> -DSKIN=<file below it> -DOUTPUT=<header>
#         [-DFACTORY_HEADER=<header> -DFACTORY_CLASSES=<tag>=<class>,...]
#         -P skin_controls.cmake
# The header declares namespace crest::skin::<folders>::<file stem>. Controls
# of the files an <Include source="..."/> names are the skin's too. A name
# that is no C++ identifier has "_" for each character that cannot be one; a
# name with other than ASCII letters, digits, "_" and "-" is left out (the
# window keeps its text); a name found twice with two classes is a Control.

cmake_minimum_required(VERSION 3.25)

# The classes the skin builder makes; any other tag is a control of the
# window's own factory, known here by the class FACTORY_CLASSES gives its tag
# (declared in FACTORY_HEADER), else as a Control. The factory is asked
# first, so a tag in FACTORY_CLASSES takes its class even if it is standard.
set(standard_classes Control Label Text Button Option CheckBox Edit RichEdit Progress Slider
    GifAnim WndHost Container VerticalLayout HorizontalLayout TileLayout TabLayout List
    ListContainerElement ListLabelElement Combo)
# Tags that are no control.
set(not_controls Window Font Default Include Image Style)
set(keywords alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t
    char16_t char32_t class compl concept const consteval constexpr constinit const_cast continue
    co_await co_return co_yield decltype default delete do double dynamic_cast else enum explicit
    export extern false float for friend goto if inline int long mutable namespace new noexcept not
    not_eq nullptr operator or or_eq private protected public register reinterpret_cast requires
    return short signed sizeof static static_assert static_cast struct switch template this
    thread_local throw true try typedef typeid typename union unsigned using virtual void volatile
    wchar_t while xor xor_eq)

foreach(var SKIN_ROOT SKIN OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "skin_controls: ${var} is not set")
  endif()
endforeach()

set(factory_tags "")
if(FACTORY_CLASSES)
  string(REPLACE "," ";" pairs "${FACTORY_CLASSES}")
  foreach(pair IN LISTS pairs)
    if(NOT pair MATCHES "^([A-Za-z][A-Za-z0-9]*)=((::)?[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*)$")
      message(FATAL_ERROR "skin_controls: no tag=class pair: ${pair}")
    endif()
    list(APPEND factory_tags "${CMAKE_MATCH_1}")
    set(factory_class_of_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endforeach()
endif()

set(names "")
set(pending "${SKIN}")
set(read "")
while(pending)
  list(POP_FRONT pending file)
  if(file IN_LIST read)
    continue()
  endif()
  list(APPEND read "${file}")
  if(NOT EXISTS "${SKIN_ROOT}/${file}")
    message(FATAL_ERROR "skin_controls: no skin ${SKIN_ROOT}/${file}")
  endif()
  file(READ "${SKIN_ROOT}/${file}" xml)
  # What could split a CMake list goes first; comments hold no control.
  string(REPLACE ";" " " xml "${xml}")
  string(REPLACE "[" " " xml "${xml}")
  string(REPLACE "]" " " xml "${xml}")
  string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" xml "${xml}")
  string(REGEX MATCHALL "<[A-Za-z][A-Za-z0-9]*[^>]*>" tags "${xml}")
  foreach(tag IN LISTS tags)
    string(REGEX MATCH "^<([A-Za-z][A-Za-z0-9]*)" _ "${tag}")
    set(class "${CMAKE_MATCH_1}")
    if(class STREQUAL "Include")
      if(tag MATCHES "[ \t\r\n]source=\"([^\"]*)\"")
        list(APPEND pending "${CMAKE_MATCH_1}")
      endif()
      continue()
    endif()
    if(class IN_LIST not_controls OR NOT tag MATCHES "[ \t\r\n]name=\"([^\"]*)\"")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    if(name STREQUAL "" OR NOT name MATCHES "^[A-Za-z0-9_-]+$")
      continue()
    endif()
    # The window's factory is asked first, so its classes come first.
    if(class IN_LIST factory_tags)
      set(class "${factory_class_of_${class}}")
    elseif(class STREQUAL "Wnd")
      set(class ::crest::ui::WndHost)
    elseif(class IN_LIST standard_classes)
      set(class ::crest::ui::${class})
    else()
      set(class ::crest::ui::Control)
    endif()
    string(MAKE_C_IDENTIFIER "${name}" id)
    if(id IN_LIST keywords)
      string(APPEND id "_")
    endif()
    if(DEFINED class_of_${id})
      if(NOT class_of_${id} STREQUAL class)
        set(class_of_${id} ::crest::ui::Control)
      endif()
    else()
      list(APPEND names "${id}")
      set(class_of_${id} "${class}")
      set(name_of_${id} "${name}")
    endif()
  endforeach()
endwhile()

# crest::skin::gatepass::LoginWnd for gatepass/LoginWnd.xml.
string(REGEX REPLACE "\\.[Xx][Mm][Ll]$" "" stem "${SKIN}")
string(REPLACE "/" ";" parts "${stem}")
set(namespace "crest::skin")
foreach(part IN LISTS parts)
  string(MAKE_C_IDENTIFIER "${part}" part)
  string(APPEND namespace "::${part}")
endforeach()

set(text "#pragma once\n// Made by the build from skin/${SKIN}: its controls, by name and class.\n\n")
string(APPEND text "#include \"platform/ui/control_name.h\"\n#include \"platform/ui/controls.h\"\n")
string(APPEND text "#include \"platform/ui/container.h\"\n#include \"platform/ui/list.h\"\n")
if(FACTORY_HEADER)
  string(APPEND text "#include \"${FACTORY_HEADER}\"\n")
endif()
string(APPEND text "\n")
string(APPEND text "namespace ${namespace} {\n\n")
foreach(id IN LISTS names)
  string(APPEND text
    "inline constexpr ::crest::ui::ControlName<${class_of_${id}}> ${id}{\"${name_of_${id}}\"};\n")
endforeach()
string(APPEND text "\n}  // namespace ${namespace}\n")

file(WRITE "${OUTPUT}" "${text}")
