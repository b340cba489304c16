# tallibo_library(NAME <target> DEPS <libs...>)
# Builds every .cpp of the calling folder into one static library whose headers are reached
# from the repository root (#include "platform/base/Decimal.h", "store/AccountControl.h").
function(tallibo_library)
    cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/detail/*.cpp)
    add_library(${ARG_NAME} STATIC ${sources})
    target_include_directories(${ARG_NAME} PUBLIC ${TALLIBO_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
endfunction()

# tallibo_tests(PREFIX <folder name> DEPS <libs...> [SHARDS <n>])
# Builds every .cpp of the calling folder's tests/ into one GoogleTest program registered with
# CTest (see tallibo_test_shards), so that `ctest -R ^<prefix>` runs one area.
function(tallibo_tests)
    cmake_parse_arguments(ARG "" "PREFIX;SHARDS" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(NOT sources)
        return()
    endif()
    set(target ${ARG_PREFIX}_tests)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} tallibo_testmain GTest::gtest GTest::gmock)
    if(NOT ARG_SHARDS)
        set(ARG_SHARDS 1)
    endif()
    tallibo_test_shards(${target} ${ARG_PREFIX} ${ARG_SHARDS})
endfunction()

# tallibo_test_shards(<test program> <prefix> <n>)
# Registers a GoogleTest program with CTest as n tests "<prefix>.Shard<i>of<n>", each running every
# n-th test of the program in one process (GoogleTest's own sharding). The shared test main gives
# every test a fresh home, clock and screen, so the tests of one process start as they would alone,
# while the process start (the sanitizers' set-up, fonts, the program's own loading) is paid once per
# shard instead of once per test (the store's tests took 112 CPU-seconds as a process each, 21 as one). One test alone:
# `<program> --gtest_filter=Suite.Case`.
function(tallibo_test_shards target prefix shards)
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        set(name ${prefix}.Shard${number}of${shards})
        add_test(NAME ${name} COMMAND ${target} --gtest_brief=1)
        set_tests_properties(${name} PROPERTIES TIMEOUT 1500
            ENVIRONMENT "TALLIBO_TEST_BINARY_DIR=${CMAKE_BINARY_DIR};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
    endforeach()
endfunction()
