# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# bramble_add_gtest_suite(<target> KIND unit|e2e PART <part>
#                         [TEST_PREFIX <prefix>] [TIMEOUT <seconds>])
# Registers each GoogleTest case of <target> with ctest, labelled with its
# kind and the part it tests: unit suites run everything in their own
# process, e2e suites start the executable (ctest -L unit, -L e2e, -L hostkit).
find_package(GTest REQUIRED)
include(GoogleTest)

function(bramble_add_gtest_suite target)
  cmake_parse_arguments(SUITE "" "KIND;PART;TEST_PREFIX;TIMEOUT" "" ${ARGN})
  if(NOT SUITE_KIND MATCHES "^(unit|e2e)$" OR NOT SUITE_PART)
    message(FATAL_ERROR "${target}: KIND unit or e2e, and a PART")
  endif()
  # gtest_discover_tests takes one value per property, so the part's label
  # goes on the suite's directory, which ctest gives every test in it.
  set_property(DIRECTORY APPEND PROPERTY LABELS ${SUITE_PART})
  set(properties LABELS ${SUITE_KIND})
  if(SUITE_TIMEOUT)
    list(APPEND properties TIMEOUT ${SUITE_TIMEOUT})
  endif()
  set(prefix)
  if(SUITE_TEST_PREFIX)
    set(prefix TEST_PREFIX ${SUITE_TEST_PREFIX})
  endif()
  # PRE_TEST: the list is read when ctest runs, not while building; a
  # sanitizer build takes a while to start.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       ${prefix} PROPERTIES ${properties})
endfunction()
