# Adds each listed folder that has a CMakeLists.txt, so that an area can be built up on its own.
function(add_optional_subdirectories)
    foreach(dir IN LISTS ARGN)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# Every direct sub-folder that has a CMakeLists.txt, in name order.
function(add_all_subdirectories)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(dir IN LISTS children)
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
           AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# A GoogleTest program registered with CTest. QT gives it a headless QApplication; either way its
# main pins the platform, locale and code page (see tests/support/TestEnvironment.h).
function(vellumar_add_test name)
    cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    if(T_QT)
        set(test_main vellumar_test_main_qt)
    else()
        set(test_main vellumar_test_main)
    endif()
    target_link_libraries(${name} PRIVATE vellumar_common ${test_main} ${T_LIBS})
    gtest_discover_tests(${name}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;VELLUMAR_CODEPAGE=936"
        DISCOVERY_TIMEOUT 60)
endfunction()

# A Google Benchmark program; ./bench.sh runs every program named bench_*.
# QT gives it a main with a headless QApplication (bench/support).
function(vellumar_add_bench name)
    cmake_parse_arguments(B "QT" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE vellumar_common benchmark::benchmark ${B_LIBS})
    if(B_QT)
        target_link_libraries(${name} PRIVATE vellumar_bench_main_qt)
    endif()
endfunction()
