# SPDX-License-Identifier: MIT
# intcheck_add_interactor(NAME SOURCE... [READS_ANSWER] [OPTIONS "WORD..."]):
# an interactor on the framework, built once per interactive protocol from
# the same rule:
#   NAME         the native runner: NAME INPUT ANSWER -- PROGRAM [ARG]...
#   NAME-kattis  Kattis and DOMjudge (an interactive problem's output validator)
#   NAME-cms     CMS (a Communication task's manager)
#   NAME-ejudge  ejudge (interactor_cmd)
# in the build's bin/ folder, POSIX systems only. READS_ANSWER says that the
# rule reads the jury's answer: CMS gives an interactor none, so such a rule
# gets no CMS program. OPTIONS are the built-in words, as for checkers.
include("${CMAKE_CURRENT_LIST_DIR}/IntcheckProtocols.cmake")

function(intcheck_add_interactor name)
  cmake_parse_arguments(PARSE_ARGV 1 interactor "READS_ANSWER" "OPTIONS" "")
  if(NOT UNIX)
    message(STATUS "intcheck: ${name}: interactors are built on POSIX systems only")
    return()
  endif()
  intcheck_words_literal(words "${interactor_OPTIONS}")
  if(interactor_READS_ANSWER)
    set(reads true)
  else()
    set(reads false)
  endif()
  set(declaration_source "${CMAKE_CURRENT_BINARY_DIR}/${name}_interactor_words.cc")
  file(CONFIGURE OUTPUT "${declaration_source}" CONTENT
"// The option words ${name} is built with, and whether its rule reads the
// jury's answer, made by intcheck_add_interactor.
namespace intcheck {
extern const char builtInOptionWords[] = \"@words@\";
extern const bool interactorReadsAnswer = @reads@;
}  // namespace intcheck
" @ONLY)
  get_property(protocols GLOBAL PROPERTY INTCHECK_INTERACTOR_PROTOCOLS)
  foreach(protocol IN LISTS protocols)
    if(protocol STREQUAL "cms" AND interactor_READS_ANSWER)
      message(STATUS "intcheck: ${name}: no CMS program, as its rule reads the jury's "
                     "answer and CMS gives an interactor none")
      continue()
    endif()
    intcheck_protocol_program(program ${name} ${protocol})
    intcheck_protocol_executable(${program} intcheck::interactor_${protocol}
      ${interactor_UNPARSED_ARGUMENTS} "${declaration_source}")
    set_target_properties(${program} PROPERTIES INTCHECK_KIND interactor)
  endforeach()
endfunction()
