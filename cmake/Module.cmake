# hs_module(<target> DEPS <libs...>): a static library from every .cpp in the calling folder.
# Each module names its own dependencies, so a half-written neighbour never breaks its build.
function(hs_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(HS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

function(hs_module target)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    # Header-only so far: an interface library keeps dependents linking.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${M_DEPS})
  hs_warnings(${target})
endfunction()

# hs_test(<target> [OPENS_WINDOWS] DEPS <libs...>): one GoogleTest program from every .cpp in the
# calling folder. OPENS_WINDOWS: the program makes GL contexts, and leak checking is off there
# (see tests/support/NoLeakCheck.cpp).
function(hs_test target)
  cmake_parse_arguments(T "OPENS_WINDOWS" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    message(STATUS "${target}: no test sources yet; skipped")
    return()
  endif()
  list(APPEND sources "${PROJECT_SOURCE_DIR}/tests/support/TestEnvironment.cpp")
  if(T_OPENS_WINDOWS)
    list(APPEND sources "${PROJECT_SOURCE_DIR}/tests/support/NoLeakCheck.cpp")
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${T_DEPS} hs_testsupport GTest::gtest_main GTest::gmock)
  hs_warnings(${target})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()

# hs_bench(<target> DEPS <libs...>): one Google Benchmark program from the calling folder.
function(hs_bench target)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${B_DEPS} benchmark::benchmark)
  hs_warnings(${target})
endfunction()
