# kestrum_add_library(<subsystem> [DEPS <targets>...])
# One static library per subsystem, built from every source under src/<subsystem>.
function(kestrum_add_library sub)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    # A subfolder with a CMakeLists.txt of its own is a library of its own (the shell's
    # core): its sources are not globbed a second time.
    file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(list ${own_lists})
        get_filename_component(folder ${list} DIRECTORY)
        list(FILTER sources EXCLUDE REGEX "^${folder}/")
    endforeach()
    if(NOT sources MATCHES "\\.cpp")
        # A library that holds only headers so far still carries its include folder and
        # dependencies, so the libraries above it build.
        add_library(kestrum_${sub} INTERFACE)
        target_include_directories(kestrum_${sub} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
        target_link_libraries(kestrum_${sub} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(kestrum_${sub} STATIC ${sources})
    target_include_directories(kestrum_${sub} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(kestrum_${sub} PUBLIC ${ARG_DEPS})
endfunction()

# kestrum_add_tests(<subsystem> [DEPS <targets>...])
# Every tests/<subsystem>/*Test.cpp becomes its own test executable, run headless by ctest.
function(kestrum_add_tests sub)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    foreach(dep ${ARG_DEPS})
        if(dep MATCHES "^kestrum_" AND NOT TARGET ${dep})
            return()
        endif()
    endforeach()
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
    file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/support/*.h)
    foreach(test ${tests})
        get_filename_component(name ${test} NAME_WE)
        set(target ${sub}_${name})
        add_executable(${target} ${test} ${support})
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
        target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest Qt6::Test)
        if(EXISTS ${CMAKE_SOURCE_DIR}/tests/common/TestMain.cpp)
            target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common/TestMain.cpp)
        else()
            target_link_libraries(${target} PRIVATE GTest::gtest_main)
        endif()
        target_compile_definitions(${target} PRIVATE
            KESTRUM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KESTRUM_BINARY_DIR="${CMAKE_BINARY_DIR}"
            KESTRUM_OUTPUT_DIR="${KESTRUM_OUTPUT_DIR}")
        add_test(NAME ${target} COMMAND ${target})
        set_tests_properties(${target} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC"
            TIMEOUT 300)
    endforeach()
endfunction()
