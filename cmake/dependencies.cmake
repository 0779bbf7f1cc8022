# The third-party libraries, built once for all worktrees.

execute_process(
    COMMAND "${PROJECT_SOURCE_DIR}/scripts/build-dependencies" ${CMAKE_SYSTEM_PROCESSOR}
    OUTPUT_VARIABLE dependencies OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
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
