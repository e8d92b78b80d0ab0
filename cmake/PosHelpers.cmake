# Common compile settings of every target of the project.
function(pos_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  # Nothing replaces the app library's functions at load time: calls inside it may bind directly and be
  # inlined, instead of going through the procedure linkage table.
  target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  # Line tables only: backtraces, perf and sanitizer reports keep their functions and lines, and a unit
  # compiles in two thirds of the time of full debug information (variables and types) on the slow
  # machines CI may get. A Debug build keeps everything.
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
  if(POS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(POS_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Test code is built for a short build, not for fast code: the tests' own files (gtest bodies, coroutines,
# widget set-ups) are most of the build's time, and at -O1 with line tables only they compile in half the
# time of -O2 with full debug information, while the app library they drive keeps its optimised build.
# The test support library and every test executable share one precompiled header, so they share these flags.
function(pos_test_defaults target)
  pos_target_defaults(${target})
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
endfunction()

# One test executable: app_add_test(NAME SOURCES a.cpp b.cpp LIBS x y LABELS unit)
function(app_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  pos_test_defaults(${name})
  target_link_libraries(${name} PRIVATE testsupport ${T_LIBS} GTest::gtest GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM testsupport)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen;POS_SOURCE_DIR=${PROJECT_SOURCE_DIR};POS_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
