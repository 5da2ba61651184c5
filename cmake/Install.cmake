# Installation: the three shared libraries, their headers (the generated ones
# included) and a package configuration, so that a host builds against an
# installed copy with find_package(zyr_ogl) and
# target_link_libraries(host zyr::ogl).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZYR_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zyr_ogl)
# The platform layer's headers; platform/CMakeLists.txt names the same folder.
set(ZYR_PLATFORM_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/zyr_platform)

set_target_properties(zyr_core PROPERTIES EXPORT_NAME core)
set_target_properties(zyr_platform PROPERTIES EXPORT_NAME platform)
set_target_properties(zyr_ogl PROPERTIES EXPORT_NAME ogl)
# Installed side by side, each library finds the others in its own folder.
set_target_properties(zyr_core zyr_platform zyr_ogl PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS zyr_core zyr_platform zyr_ogl EXPORT zyr_ogl-targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Headers by folder, not by list, so that a new one is installed with its
# folder; the test seams (testing/) stay out. The platform layer's stand-in
# system headers (windows.h, ...) go into a folder of their own, which
# zyr::platform names as an include directory: at the top of the prefix's
# include/ they would be found by any other code built against the prefix.
install(DIRECTORY core/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.h" PATTERN "testing" EXCLUDE)
install(DIRECTORY platform/include/ DESTINATION ${ZYR_PLATFORM_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.h" PATTERN "testing" EXCLUDE)
install(DIRECTORY zyr_ogl ${ZYR_GENERATED_DIR}/zyr_ogl DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.h" PATTERN "*.inc" PATTERN "testing" EXCLUDE)

install(EXPORT zyr_ogl-targets NAMESPACE zyr:: DESTINATION ${ZYR_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/zyr_oglConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/zyr_oglConfig.cmake INSTALL_DESTINATION ${ZYR_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/zyr_oglConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/zyr_oglConfig.cmake ${CMAKE_BINARY_DIR}/zyr_oglConfigVersion.cmake
        DESTINATION ${ZYR_PACKAGE_DIR})
