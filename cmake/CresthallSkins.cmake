# crest_skin_controls(target skin...): for each skin (a file below skin/,
# "gatepass/LoginWnd.xml") the build writes the header "skin/gatepass/LoginWnd.h"
# of its controls by name and class (cmake/skin_controls.cmake) into the build
# tree, before `target` compiles, and `target` includes it. A window that binds
# through those names does not build against a skin that lacks the control or
# gives it another class.
#
# A window whose factory makes controls of its own names their classes after
# the skins: FACTORY <header> <tag> <class> [<tag> <class>...], the header
# that declares them and, per skin tag, the class made for it
# ("FACTORY quillpad/windows/normal_paint_wnd.h SketchSurface ::quillpad::SketchSurface").
# The skins' headers then carry those classes (the factory is asked first, so
# also for a standard tag); any other tag keeps its standard class, or is a
# Control.
set(CRESTHALL_SKIN_CONTROLS_DIR ${CMAKE_BINARY_DIR}/generated/skin_controls)

function(crest_skin_controls target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FACTORY")
  # The factory's table as the script takes it: "<tag>=<class>,...".
  set(factory_header "")
  set(factory_classes "")
  if(arg_FACTORY)
    list(POP_FRONT arg_FACTORY factory_header)
    list(LENGTH arg_FACTORY count)
    math(EXPR odd "${count} % 2")
    if(count EQUAL 0 OR odd)
      message(FATAL_ERROR "crest_skin_controls(${target}): FACTORY takes a header, then tag and class pairs")
    endif()
    while(arg_FACTORY)
      list(POP_FRONT arg_FACTORY tag class)
      list(APPEND factory_classes "${tag}=${class}")
    endwhile()
    list(JOIN factory_classes "," factory_classes)
  endif()
  foreach(skin IN LISTS arg_UNPARSED_ARGUMENTS)
    string(MAKE_C_IDENTIFIER "${skin}" id)
    set(maker crest_skin_controls_${id})
    # One rule per skin, however many targets use it; they must agree on its
    # factory.
    set(factory "${factory_header}|${factory_classes}")
    get_property(known GLOBAL PROPERTY ${maker}_factory)
    if(TARGET ${maker} AND NOT known STREQUAL factory)
      message(FATAL_ERROR "crest_skin_controls(${target}): skin ${skin} has another factory elsewhere")
    endif()
    if(NOT TARGET ${maker})
      set_property(GLOBAL PROPERTY ${maker}_factory "${factory}")
      string(REGEX REPLACE "\\.[Xx][Mm][Ll]$" ".h" header "${skin}")
      set(out ${CRESTHALL_SKIN_CONTROLS_DIR}/skin/${header})
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DSKIN_ROOT=${CMAKE_SOURCE_DIR}/skin -DSKIN=${skin}
                -DOUTPUT=${out} "-DFACTORY_HEADER=${factory_header}"
                "-DFACTORY_CLASSES=${factory_classes}"
                -P ${CMAKE_SOURCE_DIR}/cmake/skin_controls.cmake
        DEPENDS ${CMAKE_SOURCE_DIR}/skin/${skin} ${CMAKE_SOURCE_DIR}/cmake/skin_controls.cmake
        COMMENT "Controls of skin ${skin}"
        VERBATIM)
      add_custom_target(${maker} DEPENDS ${out})
    endif()
    add_dependencies(${target} ${maker})
  endforeach()
  target_include_directories(${target} PRIVATE ${CRESTHALL_SKIN_CONTROLS_DIR})
endfunction()
