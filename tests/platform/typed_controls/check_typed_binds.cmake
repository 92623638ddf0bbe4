# Makes the probe skins' headers as the build does, then compiles the probes:
# binds.cpp and factory_binds.cpp must build, each of the others must fail
# with its reason.
#   cmake -DCXX=<compiler> -DFLAGS=<file of flags> -DHERE=<this folder>
#         -DWORK=<scratch folder> -P check_typed_binds.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
foreach(skin ProbeWnd ProbeOther)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSKIN_ROOT=${HERE}/skin -DSKIN=probe/${skin}.xml
            -DOUTPUT=${WORK}/skin/probe/${skin}.h -P ${GENERATOR}
    RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "the header of probe skin ${skin} was not made")
  endif()
endforeach()

# The same skin with a factory table, as a window with controls of its own
# passes it; a table that is no tag=class pairs is refused.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSKIN_ROOT=${HERE}/skin -DSKIN=probe/ProbeWnd.xml
          -DOUTPUT=${WORK}/factory/skin/probe/ProbeWnd.h -DFACTORY_HEADER=probe_surface.h
          "-DFACTORY_CLASSES=PaintedSurface=::ProbeSurface,Wnd=::crest::ui::CWndUI"
          -P ${GENERATOR}
  RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "the header of probe skin ProbeWnd with a factory was not made")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSKIN_ROOT=${HERE}/skin -DSKIN=probe/ProbeWnd.xml
          -DOUTPUT=${WORK}/bad/skin/probe/ProbeWnd.h -DFACTORY_HEADER=probe_surface.h
          "-DFACTORY_CLASSES=PaintedSurface:ProbeSurface" -P ${GENERATOR}
  RESULT_VARIABLE made ERROR_VARIABLE text)
if(made EQUAL 0 OR NOT text MATCHES "no tag=class pair")
  message(SEND_ERROR "a factory table of no tag=class pairs was taken:\n${text}")
  set(bad_table 1)
endif()

file(STRINGS ${FLAGS} flags)
function(compile source out_result out_text)
  execute_process(
    COMMAND ${CXX} ${flags} ${ARGN} -I${WORK} -I${HERE} -fsyntax-only ${HERE}/${source}
    RESULT_VARIABLE result ERROR_VARIABLE text OUTPUT_VARIABLE text)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

set(failures 0)
if(bad_table)
  math(EXPR failures "${failures} + 1")
endif()
compile(binds.cpp result text)
if(NOT result EQUAL 0)
  message(SEND_ERROR "binds.cpp does not build:\n${text}")
  math(EXPR failures "${failures} + 1")
endif()
compile(factory_binds.cpp result text -I${WORK}/factory)
if(NOT result EQUAL 0)
  message(SEND_ERROR "factory_binds.cpp does not build:\n${text}")
  math(EXPR failures "${failures} + 1")
endif()

# Each probe that must fail, with a pattern of what its error must say (the
# compiler quotes names with the quotes of its locale).
set(probes
  "bind_missing.cpp|.inComment.* is not a member of .*skin"
  "bind_other_class.cpp|the skin's control is of a class the member cannot point at"
  "bind_row_missing.cpp|.cancelBtn.* is not a member of .*skin"
  "bind_every_other_class.cpp|the window's skins give the control different classes")
foreach(probe IN LISTS probes)
  string(REPLACE "|" ";" parts "${probe}")
  list(GET parts 0 source)
  list(GET parts 1 reason)
  compile(${source} result text)
  if(result EQUAL 0)
    message(SEND_ERROR "${source} builds, and must not")
    math(EXPR failures "${failures} + 1")
  elseif(NOT text MATCHES "${reason}")
    message(SEND_ERROR "${source} fails, but not with \"${reason}\":\n${text}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} probe(s) went wrong")
endif()
message(STATUS "typed bindings: the good probe builds, the bad ones fail as they should")
