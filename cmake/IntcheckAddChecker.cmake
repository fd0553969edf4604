# SPDX-License-Identifier: MIT
# intcheck_add_checker(NAME SOURCE... [OPTIONS "WORD..."]): a checker on the
# framework, built once per protocol from the same rule:
#   NAME         the native protocol
#   NAME-kattis  Kattis and DOMjudge (an output validator)
#   NAME-cms     CMS (a Batch task's comparator)
#   NAME-ejudge  ejudge (a checker with use_corr = 1)
# that is, one program for each of INTCHECK_PROTOCOLS
# (IntcheckProtocols.cmake, beside this file).
# Every program lands in the build's bin/ folder. With INTCHECK_STATIC each is
# one static file, which starts without the dynamic loader.
#
# OPTIONS gives the programs built-in option words, blank-separated
# ("language en", say): CMS passes no options, so they are its only way to
# have any, and every protocol takes them when its judge passes none. Words
# given at run time replace them entirely.
#
# The same file serves this tree and the installed package: the targets it
# links are the intcheck:: names both define.
include("${CMAKE_CURRENT_LIST_DIR}/IntcheckProtocols.cmake")

function(intcheck_add_checker name)
  cmake_parse_arguments(PARSE_ARGV 1 checker "" "OPTIONS" "")
  # The words as a C++ string literal, in a source of the checker's own.
  intcheck_options_source(options_source ${name} "${checker_OPTIONS}" intcheck_add_checker)
  get_property(protocols GLOBAL PROPERTY INTCHECK_PROTOCOLS)
  foreach(protocol IN LISTS protocols)
    intcheck_protocol_program(program ${name} ${protocol})
    intcheck_protocol_executable(${program} intcheck::framework_${protocol}
      ${checker_UNPARSED_ARGUMENTS} "${options_source}")
  endforeach()
endfunction()

# intcheck_add_judge_folders(NAME): after NAME's programs are built, the
# build's judges/ folder holds one folder per judge, ready to be copied:
#   judges/kattis/NAME/      `run`, which is NAME-kattis itself, and the
#                            `build` script that a problem package's output
#                            validator (or a DOMjudge compare program) needs;
#                            the judge starts the program at once, with no
#                            shell before it
#   judges/cms/NAME/checker  NAME-cms under the name CMS gives a task's checker
#                            (an interactor's: manager; none when the
#                            interactor has no CMS program),
#                            in a folder of its own, so that the checkers of
#                            one project never replace each other
#   judges/ejudge/NAME-ejudge
function(intcheck_add_judge_folders name)
  set(judges "${CMAKE_BINARY_DIR}/judges")
  set(scripts "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/judges")
  file(MAKE_DIRECTORY "${judges}/kattis/${name}" "${judges}/ejudge")
  if(TARGET ${name}-cms)
    file(MAKE_DIRECTORY "${judges}/cms/${name}")
  endif()
  configure_file("${scripts}/build" "${judges}/kattis/${name}/build" COPYONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
  add_custom_command(TARGET ${name}-kattis POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${name}-kattis>" "${judges}/kattis/${name}/run"
    VERBATIM)
  # An interactor's CMS program is its manager; one that reads the answer has
  # none.
  if(TARGET ${name}-cms)
    get_target_property(kind ${name}-cms INTCHECK_KIND)
    if(kind STREQUAL "interactor")
      set(cms_file manager)
    else()
      set(cms_file checker)
    endif()
    add_custom_command(TARGET ${name}-cms POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${name}-cms>" "${judges}/cms/${name}/${cms_file}"
      VERBATIM)
  endif()
  add_custom_command(TARGET ${name}-ejudge POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${name}-ejudge>" "${judges}/ejudge/"
    VERBATIM)
endfunction()
