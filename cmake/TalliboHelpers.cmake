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

# tallibo_tests(PREFIX <folder name> DEPS <libs...>)
# Builds every .cpp of the calling folder's tests/ into one GoogleTest program registered with
# CTest, each test named "<prefix>.<Suite>.<Case>" so that `ctest -R ^<prefix>` runs one area.
function(tallibo_tests)
    cmake_parse_arguments(ARG "" "PREFIX" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(NOT sources)
        return()
    endif()
    set(target ${ARG_PREFIX}_tests)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} tallibo_testmain GTest::gtest GTest::gmock)
    gtest_discover_tests(${target}
        TEST_PREFIX "${ARG_PREFIX}."
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT 300 ENVIRONMENT "TALLIBO_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()
