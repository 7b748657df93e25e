# Shared build helpers.

# Precompiled headers for the heavy Qt and library headers every target includes. A precompiled header is
# large (well over 100 MB with debug information), so one is built per kind of code - position-independent
# library code and executable code, which the compiler keeps apart - and every other target reuses it.
function(_trellon_pch_host host kind)
    if(TARGET ${host})
        return()
    endif()
    if(kind STREQUAL "EXECUTABLE")
        add_executable(${host} EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/cmake/pch_host.cpp)
    else()
        add_library(${host} STATIC EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/cmake/pch_host.cpp)
    endif()
    target_link_libraries(${host} PRIVATE Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json)
    target_precompile_headers(${host} PRIVATE
        <QObject> <QString> <QByteArray> <QVariant> <QPointer> <QTimer> <QDateTime>
        <nlohmann/json.hpp> <QCoro/QCoroTask>
        <memory> <optional> <functional> <string> <vector>)
endfunction()

function(trellon_pch target)
    get_target_property(_type ${target} TYPE)
    if(_type STREQUAL "EXECUTABLE")
        set(_host trellon_pch_exe)
    else()
        set(_host trellon_pch_lib)
    endif()
    _trellon_pch_host(${_host} ${_type})
    target_precompile_headers(${target} REUSE_FROM ${_host})
endfunction()

# A static library made of every source below a folder. Each subsystem keeps its sources in its own tree,
# so adding a file needs no edit here.
function(trellon_glob_library target dir)
    file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    if(NOT _srcs)
        # An empty subsystem still yields a target so that dependants link.
        set(_stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
        # Written only when its text changes, so a re-configure does not rebuild the stub and its dependants.
        file(CONFIGURE OUTPUT ${_stub} CONTENT "namespace { [[maybe_unused]] int unused_${target} = 0; }\n")
        set(_srcs ${_stub})
    endif()
    add_library(${target} STATIC ${_srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    trellon_pch(${target})
endfunction()

# One test executable per folder of tests/. Label it with the subsystem and any extra labels.
function(trellon_test_folder dir label)
    file(GLOB _srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT _srcs)
        return()
    endif()
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR}/tests ${dir})
    string(REPLACE "/" "_" _name "test_${_rel}")
    add_executable(${_name} ${_srcs})
    target_link_libraries(${_name} PRIVATE trellon_test_support ${ARGN})
    # The meta-object compiler runs only for a folder with classes that need it: otherwise its pass and the
    # compile of its empty output under the precompiled header cost every test program a second or two for nothing.
    set(_needs_moc OFF)
    foreach(_src ${_srcs})
        file(STRINGS ${_src} _moc_lines REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|\\.moc\"")
        if(_moc_lines)
            set(_needs_moc ON)
            break()
        endif()
    endforeach()
    if(NOT _needs_moc)
        set_target_properties(${_name} PROPERTIES AUTOMOC OFF)
    endif()
    # Test files in one folder share a program and so a batch: their file-local names must differ too.
    if(NOT TRELLON_UNITY_TESTS)
        set_target_properties(${_name} PROPERTIES UNITY_BUILD OFF)
    endif()
    trellon_pch(${_name})
    add_test(NAME ${_name} COMMAND ${_name})
    set_tests_properties(${_name} PROPERTIES LABELS "${label}" TIMEOUT 600
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TRELLON_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
