set(VEVOZER_LIBRARIES "")

# Optional checked build: AddressSanitizer with leak checks, UndefinedBehaviorSanitizer (plus
# float-to-int overflow, which -fsanitize=undefined leaves out) and the library's assertions.
# Leaks are checked at exit and undefined behaviour aborts, so any report fails the test that
# caused it. Off by default; use a Debug build of its own folder.
option(VEVOZER_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(VEVOZER_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow
                      -fno-sanitize-recover=undefined,float-cast-overflow
                      -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# clang 14's -fsanitize=function (part of -fsanitize=undefined) cannot place its check data for
# the parts a coroutine is split into ("Cannot represent a difference across sections"): under
# clang, files with coroutines go without that one check.
function(vevozer_sanitize_coroutines srcs)
  if(NOT VEVOZER_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  foreach(src IN LISTS srcs)
    file(STRINGS ${src} uses REGEX "co_await|co_return|co_yield" LIMIT_COUNT 1)
    if(uses)
      set_property(SOURCE ${src} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=function)
    endif()
  endforeach()
endfunction()

function(vevozer_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VEVOZER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# One static library per top-level folder, from every .cpp below it.
function(vevozer_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  if(srcs)
    vevozer_sanitize_coroutines("${srcs}")
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
    target_compile_definitions(${name} PUBLIC VEVOZER_ASSETS_DIR="${PROJECT_SOURCE_DIR}/data")
    vevozer_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
  set(VEVOZER_LIBRARIES ${VEVOZER_LIBRARIES} ${name} PARENT_SCOPE)
endfunction()

# tests/<folder>/*.cpp become one GoogleTest program whose cases register as "<folder>.Suite.Case".
# Any tests/<folder>/*.proto is compiled for the tests only.
function(vevozer_tests folder)
  set(dir ${PROJECT_SOURCE_DIR}/tests/${folder})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(exe ${folder}_tests)
  vevozer_sanitize_coroutines("${srcs}")
  add_executable(${exe} ${srcs})
  file(GLOB protos CONFIGURE_DEPENDS ${dir}/*.proto)
  if(protos)
    protobuf_generate(TARGET ${exe} LANGUAGE cpp PROTOS ${protos}
                      IMPORT_DIRS ${dir} PROTOC_OUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/proto_${folder})
    # protoc keeps the source-relative path below the output folder.
    target_include_directories(${exe} SYSTEM PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/proto_${folder}
                               ${CMAKE_CURRENT_BINARY_DIR}/proto_${folder}/tests/${folder})
  endif()
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${exe} PRIVATE ${folder} vevozer_all GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${exe} PRIVATE VEVOZER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  vevozer_warnings(${exe})
  # VEVOZER_TEST_PROPERTIES_<folder>: more CTest properties for the folder's cases.
  gtest_discover_tests(${exe} TEST_PREFIX "${folder}." DISCOVERY_TIMEOUT 120
                       PROPERTIES TIMEOUT 300 ${VEVOZER_TEST_PROPERTIES_${folder}})
endfunction()

# bench/*.cpp: one Google Benchmark program each, named bench_<file>.
function(vevozer_benchmarks)
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
  foreach(src IN LISTS srcs)
    get_filename_component(stem ${src} NAME_WE)
    add_executable(bench_${stem} ${src})
    target_link_libraries(bench_${stem} PRIVATE vevozer_all benchmark::benchmark)
    target_compile_definitions(bench_${stem} PRIVATE VEVOZER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    vevozer_warnings(bench_${stem})
  endforeach()
  # The wire-form benchmark compares with the generated oracle code.
  if(TARGET bench_profile_wire)
    set(pdir ${PROJECT_SOURCE_DIR}/tests/profile)
    protobuf_generate(TARGET bench_profile_wire LANGUAGE cpp PROTOS ${pdir}/profile_oracle.proto
                      IMPORT_DIRS ${pdir} PROTOC_OUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/proto_bench)
    target_include_directories(bench_profile_wire SYSTEM PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/proto_bench
                               ${CMAKE_CURRENT_BINARY_DIR}/proto_bench/tests/profile)
    target_include_directories(bench_profile_wire PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  endif()
endfunction()
