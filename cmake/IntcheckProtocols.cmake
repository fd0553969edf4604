# SPDX-License-Identifier: MIT
# The protocols every checker is built in, said here and nowhere else. The
# tree's build includes this file from the top; the installed package
# includes the copy installed beside IntcheckAddChecker.cmake, so a jury's
# project builds the same protocols as the package's libraries hold.
#   INTCHECK_PROTOCOLS        native first, then one per judge; each has its
#                             framework/run/protocol_<name>.cc and its library
#                             intcheck_framework_<name>
#   INTCHECK_JUDGE_PROTOCOLS  the same without native: the programs named
#                             NAME-<protocol>
#   INTCHECK_VALIDATOR_PROTOCOLS  the protocols an input validator is built
#                             in, native first, a part of INTCHECK_PROTOCOLS
#                             (CMS runs no validator); each has its
#                             framework/run/validator_<name>.cc and its
#                             library intcheck_validator_<name>
# Including the file again sets the same lists again. The functions below
# read the list from the global property INTCHECK_PROTOCOLS, set with the
# variables, so that they give the same programs in a scope that lacks the
# variables (a function's, a folder's above the find_package call).
set(INTCHECK_PROTOCOLS native kattis cms ejudge)
set(INTCHECK_JUDGE_PROTOCOLS ${INTCHECK_PROTOCOLS})
list(REMOVE_ITEM INTCHECK_JUDGE_PROTOCOLS native)
set_property(GLOBAL PROPERTY INTCHECK_PROTOCOLS ${INTCHECK_PROTOCOLS})
# The interactive protocols: the same judges, each with its own way of
# starting an interactor (framework/run/interactor_<name>.cc, the library
# intcheck_interactor_<name>); the native one runs the program itself.
set(INTCHECK_INTERACTOR_PROTOCOLS native kattis cms ejudge)
set_property(GLOBAL PROPERTY INTCHECK_INTERACTOR_PROTOCOLS ${INTCHECK_INTERACTOR_PROTOCOLS})
set(INTCHECK_VALIDATOR_PROTOCOLS native kattis ejudge)
set_property(GLOBAL PROPERTY INTCHECK_VALIDATOR_PROTOCOLS ${INTCHECK_VALIDATOR_PROTOCOLS})

# intcheck_protocol_program(OUT NAME PROTOCOL): the name of NAME's program in
# PROTOCOL, NAME itself for native and NAME-PROTOCOL for any other. A
# PROTOCOL outside INTCHECK_PROTOCOLS stops the configuration.
function(intcheck_protocol_program out name protocol)
  get_property(protocols GLOBAL PROPERTY INTCHECK_PROTOCOLS)
  if(NOT protocol IN_LIST protocols)
    message(FATAL_ERROR "intcheck: \"${protocol}\" is none of the protocols ${protocols}")
  endif()
  if(protocol STREQUAL "native")
    set(${out} ${name} PARENT_SCOPE)
  else()
    set(${out} ${name}-${protocol} PARENT_SCOPE)
  endif()
endfunction()

# intcheck_protocol_programs(OUT NAME...): the programs of every NAME in
# every protocol, NAME's in the order of INTCHECK_PROTOCOLS, then the next
# NAME's; no NAME gives an empty list.
function(intcheck_protocol_programs out)
  get_property(protocols GLOBAL PROPERTY INTCHECK_PROTOCOLS)
  set(programs)
  foreach(name IN LISTS ARGN)
    foreach(protocol IN LISTS protocols)
      intcheck_protocol_program(program ${name} ${protocol})
      list(APPEND programs ${program})
    endforeach()
  endforeach()
  set(${out} ${programs} PARENT_SCOPE)
endfunction()

# intcheck_validator_programs(OUT NAME...): the programs of every NAME as
# intcheck_add_validator builds them, in the order of
# INTCHECK_VALIDATOR_PROTOCOLS; no NAME gives an empty list.
function(intcheck_validator_programs out)
  get_property(protocols GLOBAL PROPERTY INTCHECK_VALIDATOR_PROTOCOLS)
  set(programs)
  foreach(name IN LISTS ARGN)
    foreach(protocol IN LISTS protocols)
      intcheck_protocol_program(program ${name} ${protocol})
      list(APPEND programs ${program})
    endforeach()
  endforeach()
  set(${out} ${programs} PARENT_SCOPE)
endfunction()

# intcheck_write_protocols_script(FILE): FILE, a bash file that sets the
# array intcheckProtocols to INTCHECK_PROTOCOLS and
# intcheckValidatorProtocols to INTCHECK_VALIDATOR_PROTOCOLS, and defines
# intcheckProgram NAME PROTOCOL, which prints what intcheck_protocol_program
# gives, for the scripts of bench/ and .ci/ to source from the build folder
# they configured. The file is rewritten only when its text changes.
function(intcheck_write_protocols_script file)
  get_property(protocols GLOBAL PROPERTY INTCHECK_PROTOCOLS)
  list(JOIN protocols " " words)
  get_property(validatorProtocols GLOBAL PROPERTY INTCHECK_VALIDATOR_PROTOCOLS)
  list(JOIN validatorProtocols " " validatorWords)
  file(CONFIGURE OUTPUT "${file}" CONTENT
"# SPDX-License-Identifier: MIT
# Made by CMake from cmake/IntcheckProtocols.cmake: the protocols this
# build's checkers are built in, native first. Sourced by bash scripts.
intcheckProtocols=(@words@)
# The protocols its input validators are built in, native first.
intcheckValidatorProtocols=(@validatorWords@)
# The program of NAME in PROTOCOL: NAME for native, NAME-PROTOCOL otherwise.
intcheckProgram() { if [ \"$2\" = native ]; then echo \"$1\"; else echo \"$1-$2\"; fi; }
" @ONLY)
endfunction()

# intcheck_words_literal(OUT WORDS): WORDS (a program's built-in option
# words) as the inside of a C++ string literal: backslashes, quotes and line
# feeds escaped.
function(intcheck_words_literal out words)
  string(REPLACE "\\" "\\\\" words "${words}")
  string(REPLACE "\"" "\\\"" words "${words}")
  string(REPLACE "\n" "\\n" words "${words}")
  set(${out} "${words}" PARENT_SCOPE)
endfunction()

# intcheck_options_source(OUT NAME WORDS MAKER): writes the source that gives
# NAME's programs their built-in option words WORDS (builtInOptionWords), in
# the current binary folder, its first line naming the function MAKER that
# asked for it; OUT is set to its path.
function(intcheck_options_source out name words maker)
  intcheck_words_literal(literal "${words}")
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${name}_built_in_options.cc")
  file(CONFIGURE OUTPUT "${source}" CONTENT
"// The option words ${name} is built with, made by ${maker}.
namespace intcheck {
extern const char builtInOptionWords[] = \"@literal@\";
}  // namespace intcheck
" @ONLY)
  set(${out} "${source}" PARENT_SCOPE)
endfunction()

# intcheck_protocol_executable(PROGRAM LIBRARY SOURCE...): PROGRAM built from
# the SOURCEs and linked with the program's entry, LIBRARY (a protocol's
# framework) and the process's end; one static file with INTCHECK_STATIC;
# in the build's bin/ folder.
function(intcheck_protocol_executable program library)
  add_executable(${program} ${ARGN})
  target_link_libraries(${program} PRIVATE intcheck::entry ${library} intcheck::process_end)
  if(INTCHECK_STATIC)
    target_link_options(${program} PRIVATE -static)
  endif()
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
endfunction()
