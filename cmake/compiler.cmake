# How everything in the project is compiled and linked.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_SHARED_MODULE_PREFIX "")
# ccache has to see the include folders, or worktrees could not share its results.
set(CMAKE_CXX_USE_RESPONSE_FILE_FOR_INCLUDES OFF)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_DEPEND=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

# Line tables alone are enough for backtraces.
set(options -Wall -Wextra -Werror -gdwarf-4 -g1 -fno-keep-inline-dllexport -fpch-preprocess)
add_compile_definitions(NOMINMAX __USE_MINGW_ANSI_STDIO=1)
add_link_options(-static)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # SSE arithmetic rounds as the 64-bit build does. Windows aligns the stack to 4 bytes only.
    list(APPEND options -msse2 -mfpmath=sse -mstackrealign -fno-omit-frame-pointer)
endif()

if(QZ_CHECKED)
    list(APPEND options -O1 -fsanitize=undefined -fsanitize-undefined-trap-on-error
        -fstack-protector-strong)
    add_compile_definitions(QZ_CHECKED _GLIBCXX_ASSERTIONS)
    add_link_options(-fstack-protector-strong)
else()
    list(APPEND options -O2)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${options}>")

# Whatever links this takes its memory from the guard-page heap in the checked build.
add_library(checked_heap INTERFACE)
if(QZ_CHECKED)
    add_library(guard_heap SHARED tests/support/guard_heap.cpp)
    target_link_libraries(checked_heap INTERFACE guard_heap)
    foreach(function malloc calloc realloc free)
        # The run-time libraries need these too, but come after the heap on the command line.
        target_link_options(checked_heap INTERFACE
            LINKER:--wrap=${function},--undefined=__wrap_${function})
    endforeach()
endif()
