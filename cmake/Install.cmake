# SPDX-License-Identifier: MIT
# What `cmake --install` puts, and the Debian package made from the same
# rules (`cpack`, or the package workflow preset):
#   bin/                           intcheck and its judge programs, the
#                                  comparator's, the example validator's
#                                  (intcheck-sum-validator) and
#                                  intcheck-verify (Linux)
#   LIBDIR/                        the framework, one library per protocol
#                                  and per validator protocol, the platform
#                                  and the process's end
#   LIBDIR/intcheck/objects/       the program's entry (an object file)
#   LIBDIR/cmake/intcheck/         the CMake package: find_package(intcheck)
#                                  gives the intcheck:: targets and
#                                  intcheck_add_checker
#   lib/intcheck/judges/           the ready judge folders of docs/judges.md
#   include/intcheck/              framework.h and validator.h, the jury's
#                                  entries, and the framework/ and platform/
#                                  headers they read
#   share/man/man1, man3           intcheck(1), intcheck-compare(1),
#                                  intcheck-verify(1), intcheck-framework(3),
#                                  intcheck-validator(3),
#                                  intcheck-interactor(3)
#   share/doc/intcheck/            README.md, CONTRIBUTING.md, copyright, changelog
#   share/doc/intcheck/docs/       docs/*.md
#   share/doc/intcheck/examples/custom-checker/
#                                  the jury's checker that
#                                  docs/writing-a-checker.md builds and tests
#   share/doc/intcheck/examples/sum-validator/
#                                  the validator of docs/validators.md
#
# The documents keep the tree's layout, so that their relative links (README
# to docs/judges.md, the guide to ../examples/custom-checker/) lead to the
# same files installed as in the tree.
#
# The judge folders hold programs, so they sit under lib/ rather than share/,
# which holds no machine code on Debian; they are the package's own programs,
# not libraries, so their place is lib/intcheck/ whatever LIBDIR is.
#
# LIBDIR is the multiarch folder where the compiler names one
# (lib/x86_64-linux-gnu on Debian), as Debian keeps its libraries, whatever
# the prefix: GNUInstallDirs alone would pick it only for the prefix /usr,
# and the package, built with the default prefix, would put them in /usr/lib.
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR})
  set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE PATH
    "Object code libraries (LIBDIR)")
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(INTCHECK_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/intcheck")
set(INTCHECK_JUDGES_DIR "lib/intcheck/judges")

# Every text that names the version says this project's: a release changes
# them together.
foreach(page docs/man/intcheck.1 docs/man/intcheck-compare.1 docs/man/intcheck-verify.1
             docs/man/intcheck-framework.3 docs/man/intcheck-validator.3
             docs/man/intcheck-interactor.3)
  file(STRINGS "${PROJECT_SOURCE_DIR}/${page}" heading REGEX "^\\.TH ")
  if(NOT heading MATCHES "\"intcheck ${PROJECT_VERSION}\"")
    message(FATAL_ERROR "${page}: its .TH line does not name intcheck ${PROJECT_VERSION}")
  endif()
endforeach()
file(STRINGS "${PROJECT_SOURCE_DIR}/docs/changelog" latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^intcheck \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "docs/changelog: its first entry is not version ${PROJECT_VERSION}")
endif()
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  docs/man/intcheck.1 docs/man/intcheck-compare.1 docs/man/intcheck-verify.1
  docs/man/intcheck-framework.3 docs/man/intcheck-validator.3 docs/man/intcheck-interactor.3
  docs/changelog)

# --- Headers ----------------------------------------------------------------

# The headers a checker's source reaches from framework/framework.h, found by
# following the "framework/..." and "platform/..." includes: exactly what the
# package must hold for <intcheck/framework.h> to compile.
function(intcheck_public_headers out)
  set(pending framework/framework.h framework/interactor.h framework/validator.h)
  set(found)
  while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST found)
      continue()
    endif()
    list(APPEND found ${header})
    file(STRINGS "${PROJECT_SOURCE_DIR}/${header}" includes
      REGEX "^#include \"(framework|platform)/[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
      list(APPEND pending ${included})
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

intcheck_public_headers(intcheck_headers)
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${intcheck_headers})
foreach(header IN LISTS intcheck_headers)
  get_filename_component(folder "${header}" DIRECTORY)
  install(FILES "${PROJECT_SOURCE_DIR}/${header}"
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/intcheck/${folder}")
endforeach()
install(FILES "${PROJECT_SOURCE_DIR}/include/intcheck/framework.h"
  "${PROJECT_SOURCE_DIR}/include/intcheck/interactor.h"
  "${PROJECT_SOURCE_DIR}/include/intcheck/validator.h"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/intcheck")

# A checker includes <intcheck/framework.h> or "framework/framework.h", in
# this tree and from the package alike; the framework's own headers name each
# other from the top ("framework/texts/text.h", "platform/code_page.h"). The rule's
# source needs C++20 (the _cp866 literal is worked out while compiling).
# The jury's libraries, each kind's in each of its protocols: the checkers',
# the validators' and, where they are built, the interactors'.
set(intcheck_jury_libraries)
foreach(kind_protocols IN ITEMS "framework;INTCHECK_PROTOCOLS"
                                "validator;INTCHECK_VALIDATOR_PROTOCOLS"
                                "interactor;INTCHECK_INTERACTOR_PROTOCOLS")
  list(GET kind_protocols 0 kind)
  list(GET kind_protocols 1 protocols)
  foreach(protocol IN LISTS ${protocols})
    if(TARGET intcheck_${kind}_${protocol})
      list(APPEND intcheck_jury_libraries ${kind}_${protocol})
    endif()
  endforeach()
endforeach()
foreach(library IN LISTS intcheck_jury_libraries)
  target_include_directories(intcheck_${library} PUBLIC
    "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>"
    "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>")
  target_compile_features(intcheck_${library} PUBLIC cxx_std_20)
  set_target_properties(intcheck_${library} PROPERTIES EXPORT_NAME ${library})
endforeach()

# --- Programs, libraries, CMake package ---------------------------------------

# The integer checker's programs and the comparator's, each set in every
# protocol.
intcheck_protocol_programs(intcheck_programs intcheck)
intcheck_protocol_programs(intcheck_compare_programs intcheck-compare)
# The checker ejudge pairs with an interactor.
set(intcheck_interactor_tools intcheck-ejudge-after-interactor)
# The example validator's programs, in every validator protocol.
intcheck_validator_programs(intcheck_validator_programs intcheck-sum-validator)
install(TARGETS ${intcheck_programs} ${intcheck_compare_programs} ${intcheck_interactor_tools}
  ${intcheck_validator_programs}
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The verifier, which runs checkers as a Linux judge does, where it is built.
set(intcheck_tool_programs)
if(TARGET intcheck-verify)
  set(intcheck_tool_programs intcheck-verify)
  install(TARGETS intcheck-verify RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()

# The exported names are the intcheck:: names this tree gives the same
# targets, so that IntcheckAddChecker.cmake links the same way in both.
set_target_properties(intcheck_platform PROPERTIES EXPORT_NAME platform)
set_target_properties(intcheck_process_end PROPERTIES EXPORT_NAME process_end)
set_target_properties(intcheck_entry PROPERTIES EXPORT_NAME entry)
set_target_properties(intcheck_framework PROPERTIES EXPORT_NAME framework)
set(intcheck_libraries intcheck_platform intcheck_process_end intcheck_entry
  intcheck_framework)
foreach(library IN LISTS intcheck_jury_libraries)
  list(APPEND intcheck_libraries intcheck_${library})
endforeach()
# The child process the interactors' native runner starts its program with,
# where it is built.
if(TARGET intcheck_interactor_native)
  set_target_properties(intcheck_child_process PROPERTIES EXPORT_NAME child_process)
  list(APPEND intcheck_libraries intcheck_child_process)
endif()
install(TARGETS ${intcheck_libraries} EXPORT intcheckTargets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  OBJECTS DESTINATION "${CMAKE_INSTALL_LIBDIR}/intcheck/objects"
  INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
                       "${CMAKE_INSTALL_INCLUDEDIR}/intcheck")
install(EXPORT intcheckTargets NAMESPACE intcheck::
  DESTINATION "${INTCHECK_CMAKE_DIR}")

# A jury's checkers link as this build's programs did.
if(INTCHECK_STATIC)
  set(INTCHECK_STATIC_DEFAULT ON)
else()
  set(INTCHECK_STATIC_DEFAULT OFF)
endif()
configure_package_config_file(
  "${PROJECT_SOURCE_DIR}/cmake/intcheckConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/cmake/intcheckConfig.cmake"
  INSTALL_DESTINATION "${INTCHECK_CMAKE_DIR}")
write_basic_package_version_file(
  "${PROJECT_BINARY_DIR}/cmake/intcheckConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES
  "${PROJECT_BINARY_DIR}/cmake/intcheckConfig.cmake"
  "${PROJECT_BINARY_DIR}/cmake/intcheckConfigVersion.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/IntcheckAddChecker.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/IntcheckAddInteractor.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/IntcheckAddValidator.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/IntcheckProtocols.cmake"
  DESTINATION "${INTCHECK_CMAKE_DIR}")
# The scripts intcheck_add_judge_folders puts beside a judge's program.
install(PROGRAMS "${PROJECT_SOURCE_DIR}/cmake/judges/build"
  DESTINATION "${INTCHECK_CMAKE_DIR}/judges")

# --- Judge folders --------------------------------------------------------------

# The folders intcheck_add_judge_folders(intcheck) left in the build, as they
# are; their programs are copies made after linking, so a stripping install
# strips them here.
# The example interactor's folders stay in the build: the package ships its
# sources, which the guide builds.
install(DIRECTORY "${PROJECT_BINARY_DIR}/judges/"
  DESTINATION "${INTCHECK_JUDGES_DIR}" USE_SOURCE_PERMISSIONS
  PATTERN "guess" EXCLUDE PATTERN "guess-*" EXCLUDE)
set(intcheck_judge_programs
  kattis/intcheck/run cms/intcheck/checker ejudge/intcheck-ejudge
  kattis/intcheck-compare/run cms/intcheck-compare/checker ejudge/intcheck-compare-ejudge
  ejudge/intcheck-ejudge-after-interactor
  kattis/intcheck-sum-validator/run ejudge/intcheck-sum-validator-ejudge)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP AND NOT \"${CMAKE_STRIP}\" STREQUAL \"\")
    foreach(program ${intcheck_judge_programs})
      execute_process(COMMAND \"${CMAKE_STRIP}\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${INTCHECK_JUDGES_DIR}/\${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# --- Manual pages and documents ----------------------------------------------------

# Manual pages are installed compressed, as man finds them on every system;
# each judge program has its own name for its checker's page, intcheck(1) or
# intcheck-compare(1).
find_program(INTCHECK_GZIP gzip REQUIRED)
set(man_out "${PROJECT_BINARY_DIR}/man")
file(MAKE_DIRECTORY "${man_out}")
set(man_pages)
foreach(page intcheck.1 intcheck-compare.1 intcheck-verify.1 intcheck-framework.3
             intcheck-validator.3 intcheck-interactor.3)
  add_custom_command(OUTPUT "${man_out}/${page}.gz"
    COMMAND "${INTCHECK_GZIP}" -9 -n -c "${PROJECT_SOURCE_DIR}/docs/man/${page}"
            > "${man_out}/${page}.gz"
    DEPENDS "${PROJECT_SOURCE_DIR}/docs/man/${page}"
    COMMENT "Compressing the manual page ${page}")
  list(APPEND man_pages "${man_out}/${page}.gz")
endforeach()
add_custom_command(OUTPUT "${man_out}/changelog.gz"
  COMMAND "${INTCHECK_GZIP}" -9 -n -c "${PROJECT_SOURCE_DIR}/docs/changelog"
          > "${man_out}/changelog.gz"
  DEPENDS "${PROJECT_SOURCE_DIR}/docs/changelog"
  COMMENT "Compressing the changelog")
add_custom_target(intcheck_documents ALL DEPENDS ${man_pages} "${man_out}/changelog.gz")

set(man_links)
foreach(program IN LISTS intcheck_programs)
  if(NOT program STREQUAL "intcheck")
    file(CREATE_LINK intcheck.1.gz "${man_out}/${program}.1.gz" SYMBOLIC)
    list(APPEND man_links "${man_out}/${program}.1.gz")
  endif()
endforeach()
foreach(protocol IN LISTS INTCHECK_JUDGE_PROTOCOLS)
  file(CREATE_LINK intcheck-compare.1.gz "${man_out}/intcheck-compare-${protocol}.1.gz"
    SYMBOLIC)
  list(APPEND man_links "${man_out}/intcheck-compare-${protocol}.1.gz")
endforeach()
install(FILES "${man_out}/intcheck.1.gz" "${man_out}/intcheck-compare.1.gz" ${man_links}
  DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
if(TARGET intcheck-verify)
  install(FILES "${man_out}/intcheck-verify.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endif()
install(FILES "${man_out}/intcheck-framework.3.gz" "${man_out}/intcheck-validator.3.gz"
  "${man_out}/intcheck-interactor.3.gz"
  DESTINATION "${CMAKE_INSTALL_MANDIR}/man3")
# The example validator's programs are described by the validators' page.
set(validator_man_links)
foreach(program IN LISTS intcheck_validator_programs)
  file(CREATE_LINK ../man3/intcheck-validator.3.gz "${man_out}/${program}.1.gz" SYMBOLIC)
  list(APPEND validator_man_links "${man_out}/${program}.1.gz")
endforeach()
install(FILES ${validator_man_links} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
# ejudge's checker after an interactor is described by the interactors' page.
file(CREATE_LINK ../man3/intcheck-interactor.3.gz
  "${man_out}/intcheck-ejudge-after-interactor.1.gz" SYMBOLIC)
install(FILES "${man_out}/intcheck-ejudge-after-interactor.1.gz"
  DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

install(FILES
  "${PROJECT_SOURCE_DIR}/README.md"
  "${PROJECT_SOURCE_DIR}/CONTRIBUTING.md"
  "${PROJECT_SOURCE_DIR}/docs/copyright"
  "${man_out}/changelog.gz"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}/docs"
  FILES_MATCHING PATTERN "*.md" PATTERN "man" EXCLUDE)
# The guide's example as it is in the tree, run-tests executable; a build
# folder left in it by someone following the guide there is not the
# example's. The same for the example interactor and validator.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/custom-checker"
  "${PROJECT_SOURCE_DIR}/examples/guess-number"
  "${PROJECT_SOURCE_DIR}/examples/sum-validator"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}/examples" USE_SOURCE_PERMISSIONS
  PATTERN "build" EXCLUDE)

# --- The Debian package ------------------------------------------------------------

# The programs are static on purpose: a judge starts one per test, and a
# static program starts without the dynamic loader (docs/performance.md) and
# needs no shared library inside a judge's sandbox. lintian is told so, for
# each of them.
# The package installs under /usr; lintian names files from the root.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(overrides "${PROJECT_BINARY_DIR}/lintian/intcheck")
set(override_lines "# The checker programs are static by design: see docs/performance.md.\n")
if(INTCHECK_STATIC)
  foreach(program IN LISTS intcheck_programs intcheck_compare_programs intcheck_tool_programs
                           intcheck_interactor_tools intcheck_validator_programs)
    string(APPEND override_lines
      "intcheck: statically-linked-binary [usr/${CMAKE_INSTALL_BINDIR}/${program}]\n")
  endforeach()
  foreach(program IN LISTS intcheck_judge_programs)
    string(APPEND override_lines
      "intcheck: statically-linked-binary [usr/${INTCHECK_JUDGES_DIR}/${program}]\n")
  endforeach()
endif()
file(CONFIGURE OUTPUT "${overrides}" CONTENT "${override_lines}")
install(FILES "${overrides}" DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME intcheck)
set(CPACK_PACKAGE_VENDOR "intcheck")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "checker and checking framework for programming-contest judges")
set(CPACK_PACKAGE_DESCRIPTION [=[
intcheck compares the contestant's integer with the jury's answer and
reports accepted, wrong answer, presentation error or a failure of the
checker. It is built once per judge protocol: intcheck for its own
command line and result file, intcheck-kattis for Kattis and DOMjudge,
intcheck-cms for CMS and intcheck-ejudge for ejudge.
.
intcheck-compare, built in the same four protocols, is the comparator
most problems need: tokens, lines, bytes, integers of any size or yes/no
answers, numbers within a tolerance decided exactly, with the option
words of the problem package format's default output validator.
.
intcheck-verify probes any jury's checker, of any of the four protocols,
before the contest: it runs the checker as its judge would on outputs
that must be accepted, rejected or survived, and reports crashes, hangs,
wrong verdicts and faults of the judge's protocol.
.
The package also holds the checking framework as static libraries,
headers and a CMake package, from which a jury builds a checker of its
own from one source file, again in every protocol, and an interactor for
an interactive problem: one rule, a program for each judge, and a native
runner that starts the contestant's program itself for the jury's tests.
.
Every report is in Russian or, with the option language en, in English.
intcheck is free software under the MIT licence.]=])
# The licence: MIT, the LICENSE file at the top of the tree (the package's
# copyright file states it in Debian's format, as Expat).
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
  "intcheck maintainers <maintainers@users.noreply.c-seed-4f87a388.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# No dependencies: the programs are static, so they need no library at run
# time, and the rest is headers, static libraries, scripts and documents.
# Empty on purpose; CPack still says "CPACK_DEBIAN_PACKAGE_DEPENDS not set,
# the package will have no dependencies", since it prints that whenever the
# field is empty, and only a dependency the package does not have would
# silence it. dpkg-shlibdeps (CPACK_DEBIAN_PACKAGE_SHLIBDEPS) would find
# none either, so it is not run. Building a checker of one's own needs a
# C++20 compiler and CMake.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cmake (>= 3.25), g++ (>= 4:12)")
set(CPACK_STRIP_FILES ON)
include(CPack)
