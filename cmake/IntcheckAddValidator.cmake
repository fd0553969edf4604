# SPDX-License-Identifier: MIT
# intcheck_add_validator(NAME SOURCE... [OPTIONS "WORD..."]): an input
# validator on the framework, built once per validator protocol from the
# same rule (one that defines intcheck::validatorRule()):
#   NAME         the native protocol: NAME <input file>
#   NAME-kattis  the problem package format (problemtools, BAPCtools, Kattis):
#                NAME-kattis [<words>...] < <input file>
#   NAME-ejudge  ejudge's test_checker_cmd: NAME-ejudge <input file>
# that is, one program for each of INTCHECK_VALIDATOR_PROTOCOLS
# (IntcheckProtocols.cmake, beside this file). Every program lands in the
# build's bin/ folder, static with INTCHECK_STATIC, as a checker's do.
#
# OPTIONS gives the programs built-in words, blank-separated ("language en",
# say), which every protocol takes when its judge passes none; words given
# at run time replace them entirely.
#
# The same file serves this tree and the installed package: the targets it
# links are the intcheck:: names both define.
include("${CMAKE_CURRENT_LIST_DIR}/IntcheckProtocols.cmake")

function(intcheck_add_validator name)
  cmake_parse_arguments(PARSE_ARGV 1 validator "" "OPTIONS" "")
  if(NOT validator_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "intcheck_add_validator(${name}): no source given")
  endif()
  # The words as a C++ string literal, in a source of the validator's own.
  intcheck_options_source(options_source ${name} "${validator_OPTIONS}" intcheck_add_validator)
  get_property(protocols GLOBAL PROPERTY INTCHECK_VALIDATOR_PROTOCOLS)
  foreach(protocol IN LISTS protocols)
    intcheck_protocol_program(program ${name} ${protocol})
    intcheck_protocol_executable(${program} intcheck::validator_${protocol}
      ${validator_UNPARSED_ARGUMENTS} "${options_source}")
  endforeach()
endfunction()

# intcheck_add_validator_folders(NAME): after NAME's programs are built, the
# build's judges/ folder holds, beside the checkers' folders:
#   judges/kattis/NAME/      `run`, which is NAME-kattis itself, and the
#                            `build` script that a problem package's program
#                            folder needs: the folder to copy into the
#                            package's input_validators/
#   judges/ejudge/NAME-ejudge
function(intcheck_add_validator_folders name)
  set(judges "${CMAKE_BINARY_DIR}/judges")
  set(scripts "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/judges")
  file(MAKE_DIRECTORY "${judges}/kattis/${name}" "${judges}/ejudge")
  configure_file("${scripts}/build" "${judges}/kattis/${name}/build" COPYONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
  add_custom_command(TARGET ${name}-kattis POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${name}-kattis>" "${judges}/kattis/${name}/run"
    VERBATIM)
  add_custom_command(TARGET ${name}-ejudge POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${name}-ejudge>" "${judges}/ejudge/"
    VERBATIM)
endfunction()
