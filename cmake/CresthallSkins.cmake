# crest_skin_controls(target skin...): for each skin (a file below skin/,
# "gatepass/LoginWnd.xml") the build writes the header "skin/gatepass/LoginWnd.h"
# of its controls by name and class (cmake/skin_controls.cmake) into the build
# tree, before `target` compiles, and `target` includes it. A window that binds
# through those names does not build against a skin that lacks the control or
# gives it another class.
set(CRESTHALL_SKIN_CONTROLS_DIR ${CMAKE_BINARY_DIR}/generated/skin_controls)

function(crest_skin_controls target)
  foreach(skin IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "${skin}" id)
    set(maker crest_skin_controls_${id})
    # One rule per skin, however many targets use it.
    if(NOT TARGET ${maker})
      string(REGEX REPLACE "\\.[Xx][Mm][Ll]$" ".h" header "${skin}")
      set(out ${CRESTHALL_SKIN_CONTROLS_DIR}/skin/${header})
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DSKIN_ROOT=${CMAKE_SOURCE_DIR}/skin -DSKIN=${skin}
                -DOUTPUT=${out} -P ${CMAKE_SOURCE_DIR}/cmake/skin_controls.cmake
        DEPENDS ${CMAKE_SOURCE_DIR}/skin/${skin} ${CMAKE_SOURCE_DIR}/cmake/skin_controls.cmake
        COMMENT "Controls of skin ${skin}"
        VERBATIM)
      add_custom_target(${maker} DEPENDS ${out})
    endif()
    add_dependencies(${target} ${maker})
  endforeach()
  target_include_directories(${target} PRIVATE ${CRESTHALL_SKIN_CONTROLS_DIR})
endfunction()
