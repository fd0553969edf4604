# SPDX-License-Identifier: MIT
# Checks that the files of one part of the framework include only what the
# part may use, and touches STAMP when they do; any other include fails,
# naming the file, the header and what the part may use. Run as a step of
# the build, before the part is compiled (see framework/CMakeLists.txt):
#
#   cmake -DPART=texts -DMAY="texts" -DPLATFORM="code_page.h" \
#         -DFILES="a.h;a.cc" -DSTAMP=file -P CheckPartIncludes.cmake
#
# MAY names the framework's parts whose headers ("framework/PART/...") the
# files may include (the part itself among them); PLATFORM the platform
# headers ("platform/NAME") they may include, or ALL. The jury's header
# (framework/framework.h) stands above every part and is never allowed.
# Other includes (the standard library's) are not looked at.
cmake_minimum_required(VERSION 3.25)

set(faults)
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(framework|platform)/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    set(allowed FALSE)
    if(header MATCHES "^framework/([^/]+)/")
      if(CMAKE_MATCH_1 IN_LIST MAY)
        set(allowed TRUE)
      endif()
    elseif(header MATCHES "^platform/(.+)$")
      if(PLATFORM STREQUAL "ALL" OR CMAKE_MATCH_1 IN_LIST PLATFORM)
        set(allowed TRUE)
      endif()
    endif()
    if(NOT allowed)
      list(APPEND faults "${file} includes ${header}")
    endif()
  endforeach()
endforeach()

if(faults)
  if(PLATFORM STREQUAL "ALL")
    set(platform "every platform header")
  elseif(PLATFORM)
    list(JOIN PLATFORM ", " platform)
    set(platform "platform/${platform}")
  else()
    set(platform "no platform header")
  endif()
  list(JOIN MAY ", " parts)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR
    "The framework's part ${PART} may include the parts ${parts} and ${platform}, "
    "nothing else:\n  ${faults}")
endif()
file(TOUCH "${STAMP}")
