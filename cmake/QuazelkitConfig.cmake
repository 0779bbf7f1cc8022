# find_package(Quazelkit) gives the target Quazelkit::Quazelkit: the DLL, its headers, and the
# icons, cursors and bitmaps that the library looks up in the program.

if(NOT TARGET Quazelkit::Quazelkit)
    get_filename_component(_quazelkit_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
    add_library(Quazelkit::Quazelkit SHARED IMPORTED)
    set_target_properties(Quazelkit::Quazelkit PROPERTIES
        IMPORTED_LOCATION "${_quazelkit_root}/bin/qz24core.dll"
        IMPORTED_IMPLIB "${_quazelkit_root}/lib/libqz24core.dll.a"
        INTERFACE_INCLUDE_DIRECTORIES "${_quazelkit_root}/include"
        INTERFACE_COMPILE_FEATURES cxx_std_17
        INTERFACE_LINK_LIBRARIES "${_quazelkit_root}/lib/quazelkit_resources.o")
    unset(_quazelkit_root)
endif()
