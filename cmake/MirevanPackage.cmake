# mirevan_package(<Name>
#   [DEPENDS <our packages>...]      linked publicly, e.g. Runtime Reactive
#   [LIBS <external targets>...]     linked publicly, e.g. SQLite::SQLite3
#   [PRIVATE_LIBS <targets>...]      linked privately (keeps heavy headers out of users)
#   [TEST_LIBS <targets>...]         extra libraries for the test executable
#   [NO_UNITY])                      the library's files compile one to a unit even with MIREVAN_UNITY_LIBS
#
# Declares the package in the current folder: a static library <Name> from Sources/**/*.cpp with
# Sources/ as its include root, and, when Tests/ has sources, a GoogleTest executable <Name>Tests
# registered with CTest.

set(MIREVAN_PCH_HEADER ${CMAKE_CURRENT_LIST_DIR}/StdPch.h)

# MIREVAN_PCH=OFF builds every file without the precompiled header: clang tools and compiler caches
# then see plain compile commands, and a missing standard include shows.
option(MIREVAN_PCH "Use the precompiled standard-library header" ON)

# One precompiled standard-library header, built once and reused by every target.
if(MIREVAN_PCH)
  add_library(mirevan_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/StdPch.cpp)
  target_compile_features(mirevan_pch PUBLIC cxx_std_20)
  target_precompile_headers(mirevan_pch PRIVATE ${MIREVAN_PCH_HEADER})
endif()

# g++ 12 at -O2/-O3 reports "may be used uninitialized" inside std::variant's storage (our events and
# results hold one) where nothing is; optimised builds leave that one warning out.
function(mirevan_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-maybe-uninitialized>)
endfunction()

# The test executables' own: the standard headers plus GoogleTest and gMock, which every test file
# includes and which cost more to parse than most test files themselves.
if(MIREVAN_TESTS AND MIREVAN_PCH)
  add_library(mirevan_test_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/StdPch.cpp)
  target_compile_features(mirevan_test_pch PUBLIC cxx_std_20)
  target_link_libraries(mirevan_test_pch PRIVATE GTest::gmock GTest::gtest)
  target_precompile_headers(mirevan_test_pch PRIVATE ${MIREVAN_PCH_HEADER} ${CMAKE_CURRENT_LIST_DIR}/TestPch.h)
endif()

# Test files are small and each parses GoogleTest, gMock and the headers of its package again:
# compiled a few to a unit, a test program costs a fraction of the CPU.
option(MIREVAN_UNITY_TESTS "Compile test files together in batches" OFF)
set(MIREVAN_UNITY_BATCH 8 CACHE STRING "Files per unit where the unity options are on")
# A test file's helpers (in its anonymous namespace) share a unit with the other files of its batch:
# they need names of their own, or a shared header of the test folder when they are the same helper.

# Library sources likewise, for builds that compile every file once (CI): a library's files share
# most of their headers, so a batch parses them once. Development builds leave it off, so an edited
# file recompiles alone; a file's helpers of its anonymous namespace then need names of their own in
# the library too.
option(MIREVAN_UNITY_LIBS "Compile library sources together in batches" OFF)

# g++ takes the files a unit includes for headers, and warns on every helper of an anonymous namespace
# that a coroutine or template of ours holds; in a unit of its own it is sound.
function(mirevan_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MIREVAN_UNITY_BATCH})
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
function(mirevan_unity_library target)
  if(MIREVAN_UNITY_LIBS)
    mirevan_unity(${target})
  endif()
endfunction()

function(mirevan_use_pch target)
  if(MIREVAN_PCH)
    target_precompile_headers(${target} REUSE_FROM mirevan_pch)
  endif()
endfunction()
function(mirevan_use_test_pch target)
  if(MIREVAN_PCH)
    target_precompile_headers(${target} REUSE_FROM mirevan_test_pch)
  endif()
endfunction()

# mirevan_tests(<Name> [extra libraries...]): the GoogleTest executable <Name>Tests from the current
# folder's Tests/, linked with <Name>, registered with CTest (as <Name>_TEST_SHARDS tests when that is set).
function(mirevan_tests name)
  if(NOT MIREVAN_TESTS)
    return()
  endif()
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Tests/*.cpp)
  if(NOT _tests)
    return()
  endif()
  add_executable(${name}Tests ${_tests})
  target_include_directories(${name}Tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Tests)
  target_link_libraries(${name}Tests PRIVATE ${name} ${ARGN} GTest::gmock GTest::gtest_main)
  mirevan_warnings(${name}Tests)
  mirevan_use_test_pch(${name}Tests)
  if(MIREVAN_UNITY_TESTS)
    # GoogleTest and gMock come first in a unit, so a `using namespace` of one file cannot make their
    # own unqualified names ambiguous when a later file is the first to include them.
    mirevan_unity(${name}Tests)
    set_target_properties(${name}Tests PROPERTIES UNITY_BUILD_CODE_BEFORE_INCLUDE "#include <gmock/gmock.h>")
  endif()
  set(_env "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
  if(${name}_TEST_SHARDS)
    # A long test program runs as several CTest tests, each a GoogleTest shard of it, so they spread
    # over the cores and each stays well inside its time limit.
    math(EXPR _last "${${name}_TEST_SHARDS} - 1")
    foreach(_shard RANGE ${_last})
      add_test(NAME ${name}Tests.${_shard} COMMAND ${name}Tests --gtest_brief=1)
      set_tests_properties(${name}Tests.${_shard} PROPERTIES TIMEOUT 1200
        ENVIRONMENT "${_env};GTEST_TOTAL_SHARDS=${${name}_TEST_SHARDS};GTEST_SHARD_INDEX=${_shard}")
    endforeach()
  else()
    add_test(NAME ${name}Tests COMMAND ${name}Tests --gtest_brief=1)
    set_tests_properties(${name}Tests PROPERTIES TIMEOUT 1200 ENVIRONMENT "${_env}")
  endif()
endfunction()

function(mirevan_package name)
  cmake_parse_arguments(PKG "NO_UNITY" "" "DEPENDS;LIBS;PRIVATE_LIBS;TEST_LIBS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/Sources/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/Sources/*.c)
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/Sources)
    target_link_libraries(${name} PUBLIC ${PKG_DEPENDS} ${PKG_LIBS} Threads::Threads PRIVATE ${PKG_PRIVATE_LIBS})
    mirevan_warnings(${name})
    mirevan_use_pch(${name})
    if(NOT PKG_NO_UNITY)
      mirevan_unity_library(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/Sources)
    target_link_libraries(${name} INTERFACE ${PKG_DEPENDS} ${PKG_LIBS} Threads::Threads)
  endif()

  mirevan_tests(${name} ${PKG_TEST_LIBS})
endfunction()

# mirevan_bench(<Name> DEPENDS <packages>...): a Google Benchmark executable from the current
# folder's *.cpp files. Benchmarks are built with the tests but never run by them.
function(mirevan_bench name)
  cmake_parse_arguments(BENCH "" "" "DEPENDS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${BENCH_DEPENDS} benchmark::benchmark_main)
  mirevan_warnings(${name})
  mirevan_use_pch(${name})
endfunction()

# The application target's code is one static library per folder of Mirevan/, bottom to top as
# listed here; each links only the layers below it, so the linker keeps the direction, and
# tools/check-layers fails on an include that points up (Mirevan/README.md). Code includes it by its
# path from the repository root (<Mirevan/Services/Session/…>).
set(MIREVAN_APP_LAYERS Utilities Model Networking Services GeneralEntities)

# mirevan_app_layer(<Name> <Folder> DEPENDS ... LIBS ... PRIVATE_LIBS ... [NO_UNITY]): the static library
# <Name> from every *.cpp under Mirevan/<Folder>.
function(mirevan_app_layer name folder)
  cmake_parse_arguments(APP "NO_UNITY" "" "DEPENDS;LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT _sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${APP_DEPENDS} ${APP_LIBS} Threads::Threads)
    return()
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${APP_DEPENDS} ${APP_LIBS} Threads::Threads PRIVATE ${APP_PRIVATE_LIBS})
  mirevan_warnings(${name})
  mirevan_use_pch(${name})
  if(NOT APP_NO_UNITY)
    mirevan_unity_library(${name})
  endif()
endfunction()

# mirevan_app_program(<Name> DEPENDS ...): the program <Name> from main.cpp, over the library
# <Name>Program made of the other sources at the root of Mirevan/ (the app delegate, the object module)
# and under DependencyGraph/, which wire the layers together and which the tests link too; nothing
# while there are none. Every other source of Mirevan/ must sit in a layer or in Tests/.
function(mirevan_app_program name)
  cmake_parse_arguments(APP "" "" "DEPENDS" ${ARGN})
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS ${_dir}/*.cpp)
  file(GLOB _root CONFIGURE_DEPENDS ${_dir}/*.cpp)
  file(GLOB_RECURSE _graph CONFIGURE_DEPENDS ${_dir}/DependencyGraph/*.cpp)
  set(_placed ${_root} ${_graph})
  foreach(_file IN LISTS _all)
    file(RELATIVE_PATH _rel ${_dir} ${_file})
    string(REGEX MATCH "^[^/]+" _top "${_rel}")
    if(NOT _file IN_LIST _placed AND NOT _top IN_LIST MIREVAN_APP_LAYERS AND NOT _top STREQUAL "Tests")
      message(FATAL_ERROR "Mirevan/${_rel} is in no layer of the app target (see Mirevan/README.md)")
    endif()
  endforeach()
  if(NOT _placed)
    return()
  endif()
  set(_main ${_dir}/main.cpp)
  list(REMOVE_ITEM _placed ${_main})
  add_library(${name}Program STATIC ${_placed})
  target_include_directories(${name}Program PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name}Program PUBLIC ${APP_DEPENDS})
  mirevan_warnings(${name}Program)
  mirevan_use_pch(${name}Program)
  mirevan_unity_library(${name}Program)
  if(EXISTS ${_main})
    add_executable(${name} ${_main})
    target_link_libraries(${name} PRIVATE ${name}Program)
    mirevan_warnings(${name})
    mirevan_use_pch(${name})
  endif()
endfunction()

# mirevan_placeholder_art(<list> <folder> <files var>): the build draws the images of <list> (one a line:
# name, how it is drawn, size in points) into <folder> as <name>@2x.png with CommonAssetsArt; <files var>
# receives their paths, for a target to depend on.
function(mirevan_placeholder_art list folder out)
  file(STRINGS ${list} _lines REGEX "^[^# \t]")
  set(_files)
  foreach(_line IN LISTS _lines)
    string(REGEX MATCH "^[^ \t]+" _name "${_line}")
    list(APPEND _files ${folder}/${_name}@2x.png)
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  add_custom_command(OUTPUT ${_files}
    COMMAND CommonAssetsArt ${list} ${folder}
    DEPENDS CommonAssetsArt ${list} VERBATIM)
  set(${out} ${_files} PARENT_SCOPE)
endfunction()
