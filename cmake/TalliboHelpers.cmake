# tallibo_library(NAME <target> DEPS <libs...> [FOLDERS <subfolders...>])
# Builds every .cpp of the calling folder (and of its detail/), and of each named feature subfolder
# (and of its detail/), into one static library whose headers are reached from the repository root
# (#include "platform/base/Decimal.h", "store/AccountControl.h").
function(tallibo_library)
    cmake_parse_arguments(ARG "" "NAME" "DEPS;FOLDERS" ${ARGN})
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/detail/*.cpp)
    foreach(folder IN LISTS ARG_FOLDERS)
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/detail/*.cpp)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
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
# shard instead of once per test (the store's tests took 112 CPU-seconds as a process each, 21 as
# one). One test alone: `<program> --gtest_filter='*Suite.Case*'` (the stars take a parameterised suite's
# prefix and parameter too); a filter that chooses no test fails the program.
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

# tallibo_unity_build(<directory>)
# The unity build (TALLIBO_UNITY): every target defined in <directory> and below compiles its .cpp
# files a batch of TALLIBO_UNITY_BATCH at a time, through generated sources that include them by their
# path from the checkout's root ("history/HistoryQuery.cpp", found through the root's include
# folder). Batches follow each target's own order of sources, so a target groups the files of its
# folder as before. CMake's own unity build includes them by absolute path instead, and the text
# the compiler reads then names the checkout's folder: a compiler cache cannot share such a batch
# between checkouts in different folders. Files with compile settings of their own, files marked
# SKIP_UNITY_BUILD_INCLUSION and generated files compile alone.
function(tallibo_unity_build directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            tallibo_unity_sources(${target} ${directory})
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        tallibo_unity_build(${subdirectory})
    endforeach()
endfunction()

# tallibo_unity_sources(<target> <directory the target is defined in>)
function(tallibo_unity_sources target directory)
    get_target_property(sources ${target} SOURCES)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(kept "")
    set(batch "")
    set(batches 0)
    foreach(source IN LISTS sources)
        set(included FALSE)
        if(NOT source MATCHES "^\\$<" AND source MATCHES "\\.(cpp|cc|cxx)$")
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${directory} NORMALIZE OUTPUT_VARIABLE path)
            cmake_path(IS_PREFIX TALLIBO_SOURCE_DIR "${path}" NORMALIZE included)
            cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE generated)
            if(generated)
                set(included FALSE)
            endif()
            foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
                get_property(value SOURCE ${path} DIRECTORY ${directory} PROPERTY ${property})
                if(value)
                    set(included FALSE)
                endif()
            endforeach()
        endif()
        if(NOT included)
            list(APPEND kept ${source})
            continue()
        endif()
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${TALLIBO_SOURCE_DIR} OUTPUT_VARIABLE relative)
        list(APPEND batch ${relative})
        list(LENGTH batch size)
        if(size EQUAL TALLIBO_UNITY_BATCH)
            tallibo_unity_write_batch(${target} ${binary_dir} ${batches} "${batch}")
            list(APPEND kept ${unity_source})
            math(EXPR batches "${batches} + 1")
            set(batch "")
        endif()
    endforeach()
    if(batch)
        tallibo_unity_write_batch(${target} ${binary_dir} ${batches} "${batch}")
        list(APPEND kept ${unity_source})
    endif()
    set_property(TARGET ${target} PROPERTY SOURCES ${kept})
    target_include_directories(${target} BEFORE PRIVATE ${TALLIBO_SOURCE_DIR})
endfunction()

# Writes one batch's source (only when its text changes, so that a new configure compiles nothing
# anew) and names it in unity_source.
function(tallibo_unity_write_batch target binary_dir index files)
    set(text "// Generated by cmake/TalliboHelpers.cmake (tallibo_unity_build).\n")
    foreach(file IN LISTS files)
        string(APPEND text "#include \"${file}\"\n")
    endforeach()
    set(path ${binary_dir}/unity/${target}_${index}.cpp)
    file(CONFIGURE OUTPUT ${path} CONTENT "${text}" @ONLY)
    set(unity_source ${path} PARENT_SCOPE)
endfunction()
