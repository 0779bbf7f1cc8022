# The third-party libraries, built once for all worktrees.

execute_process(
    COMMAND "${PROJECT_SOURCE_DIR}/scripts/build-dependencies" ${CMAKE_SYSTEM_PROCESSOR}
    OUTPUT_VARIABLE dependencies OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
# A change to how they are built gives them a folder of their own, which a new configuration finds.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/scripts/build-dependencies")
set(QZ_DEPS_SOURCE_DIR "${dependencies}/sources")
set(prefix "${dependencies}/${CMAKE_SYSTEM_PROCESSOR}")

add_library(third_party INTERFACE)
target_include_directories(third_party SYSTEM INTERFACE "${prefix}/include")
foreach(library tiff png16 jpeg minizip z tre)
    target_link_libraries(third_party INTERFACE "${prefix}/lib/lib${library}.a")
endforeach()

add_library(windows_libraries INTERFACE)
target_link_libraries(windows_libraries INTERFACE
    advapi32 comctl32 comdlg32 gdi32 ole32 oleaut32 rpcrt4 shell32 user32 uuid winmm winspool
    wsock32)

# Few programs need these before their first window shows, and many never do. Linked ahead of
# windows_libraries, they are loaded at the first call.
add_library(delayed_libraries INTERFACE)
set(script "${PROJECT_SOURCE_DIR}/scripts/make-delay-library")
foreach(dll comdlg32.dll oleaut32.dll shell32.dll winmm.dll winspool.drv wsock32.dll)
    cmake_path(GET dll STEM name)
    set(archive "${PROJECT_BINARY_DIR}/lib/lib${name}_delayed.a")
    add_custom_command(OUTPUT "${archive}" DEPENDS "${script}"
        COMMAND "${script}" ${CMAKE_SYSTEM_PROCESSOR} ${dll} "${archive}")
    add_custom_target(${name}_delayed DEPENDS "${archive}")
    add_dependencies(delayed_libraries ${name}_delayed)
    target_link_libraries(delayed_libraries INTERFACE "${archive}")
endforeach()
