# Programs that link the library.

add_library(resources OBJECT res/quazelkit.rc)
target_include_directories(resources PRIVATE res)
file(GLOB_RECURSE artwork CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/res/*")
set_source_files_properties(res/quazelkit.rc PROPERTIES OBJECT_DEPENDS "${artwork}")

# qz_add_program(NAME [WIN32] SOURCE...): a program with the library and its resources.
function(qz_add_program name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE qz24core resources windows_libraries checked_heap)
endfunction()

# qz_add_folders([EXCEPT FOLDER...]): adds each folder below the current one that has a
# CMakeLists.txt, but those named after EXCEPT.
function(qz_add_folders)
    cmake_parse_arguments(add "" "" EXCEPT ${ARGN})
    file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        cmake_path(GET folder FILENAME name)
        if(NOT name IN_LIST add_EXCEPT)
            add_subdirectory("${folder}")
        endif()
    endforeach()
endfunction()

# qz_add_folder_program(KIND SOURCE...): the current folder's test, bench or fuzz program,
# KIND_<folder>, as a part of the target KIND_all. Sets `folder` and `program`.
macro(qz_add_folder_program kind)
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
    set(program ${kind}_${folder})
    qz_add_program(${program} ${ARGN})
    target_link_libraries(${program} PRIVATE ${kind}_main test_support)
    add_dependencies(${kind}_all ${program})
endmacro()
