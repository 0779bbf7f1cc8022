# What a package holds. scripts/package installs this and zips it.

install(TARGETS qz24core RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
install(FILES $<TARGET_OBJECTS:resources> DESTINATION lib RENAME quazelkit_resources.o)
install(DIRECTORY include res DESTINATION .)
install(FILES README.md DESTINATION .)
install(DIRECTORY docs DESTINATION . PATTERN Doxyfile EXCLUDE)

include(CMakePackageConfigHelpers)
write_basic_package_version_file(QuazelkitConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES cmake/QuazelkitConfig.cmake "${PROJECT_BINARY_DIR}/QuazelkitConfigVersion.cmake"
    DESTINATION lib/cmake/Quazelkit)

# The notices of everything that is linked into the DLL.
foreach(package zlib libpng1.6 libjpeg-turbo tiff tre)
    install(FILES "${QZ_DEPS_SOURCE_DIR}/${package}/debian/copyright"
        DESTINATION licences RENAME ${package}.txt)
endforeach()
install(FILES "${QZ_DEPS_SOURCE_DIR}/libjpeg-turbo/README.ijg" "${QZ_DEPS_SOURCE_DIR}/versions.txt"
    DESTINATION licences)
install(FILES /usr/share/doc/mingw-w64-common/copyright
    DESTINATION licences RENAME mingw-w64-runtime.txt)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright
    DESTINATION licences RENAME gcc-runtime.txt)
