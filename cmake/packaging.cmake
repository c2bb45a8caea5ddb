# What a release holds and how `cpack` packs it: from the win32 build the zip
# a script writer unpacks, from the Linux build the tarball a host links to.
# Both are named after the one version in project(). Beside each comes an
# archive of the same name ending in -debug, with the binaries' debug data,
# laid out so that unpacking both in one place puts each NAME.debug next to
# its binary.

# SOURCE copied to DESTINATION with CR LF line ends, at configure time and
# again whenever SOURCE changes.
function(inisections_crlf_copy source destination)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${destination} "${text}")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

# What is not marked otherwise is part of the release itself.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME runtime)
inisections_split_debug(inisections)
inisections_split_debug(inisections-host)

set(release_examples
  examples/app.ini
  examples/layout.ini
  examples/long-value.ini
  examples/quotes.ini
  examples/repeats.ini
  examples/utf16-bom.ini
  examples/utf8-bom.ini)

if(WIN32)
  # Flat, as it is dropped where the script host finds plug-ins: the demo
  # host loads the DLL that lies beside it. The import library is for
  # linking, which no host of a plug-in does.
  install(TARGETS inisections inisections-host
    RUNTIME DESTINATION .
    ARCHIVE DESTINATION lib COMPONENT development EXCLUDE_FROM_ALL)
  install(FILES ${release_examples} DESTINATION examples)
  install(FILES docs/user-guide.md docs/hosting.md docs/code-pages.md docs/inisections-host.1
    DESTINATION docs)
  # The header docs/hosting.md has a Windows host compile against.
  install(FILES include/inisections.h DESTINATION include)
  # Text files that open on a double-click, so with CR LF line ends.
  inisections_crlf_copy(${PROJECT_SOURCE_DIR}/docs/zip-readme.txt
    ${PROJECT_BINARY_DIR}/crlf/README.txt)
  inisections_crlf_copy(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/crlf/LICENSE.txt)
  install(FILES ${PROJECT_BINARY_DIR}/crlf/README.txt ${PROJECT_BINARY_DIR}/crlf/LICENSE.txt
    CHANGELOG.md DESTINATION .)
  set(library_destination .)
  set(host_destination .)
  set(CPACK_INISECTIONS_ARCHIVE_FORMAT zip)
  set(CPACK_INISECTIONS_ARCHIVE_SUFFIX .zip)
  set(CPACK_SYSTEM_NAME win32)
else()
  include(GNUInstallDirs)
  # GNUInstallDirs would name it after the project, capitals and all.
  set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/inisections)
  set(cmake_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/IniSections)
  install(TARGETS inisections EXPORT IniSectionsTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(TARGETS inisections-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES include/inisections.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(FILES ${release_examples} DESTINATION ${doc_dir}/examples)
  install(FILES docs/user-guide.md docs/hosting.md docs/code-pages.md LICENSE CHANGELOG.md
    DESTINATION ${doc_dir})
  install(FILES docs/inisections-host.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # The demo host looks for the library it was installed with: its soname,
  # in the library folder as seen from the program's folder, so any prefix
  # and libdir works, and an unpacked tarball too.
  file(RELATIVE_PATH libdir_from_bindir ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  if(libdir_from_bindir STREQUAL "")
    set(libdir_from_bindir .)
  endif()
  target_compile_definitions(inisections_host_parts PRIVATE
    INISECTIONS_PLUGIN_FILE="$<TARGET_SONAME_FILE_NAME:inisections>"
    INISECTIONS_LIBDIR_FROM_BINDIR="${libdir_from_bindir}")

  # For hosts that link: pkg-config's inisections.pc and CMake's
  # find_package(IniSections) with the target IniSections::inisections.
  # Both find the install from where they lie, so they hold in an unpacked
  # tarball and under DESTDIR as well as under the prefix.
  set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  file(RELATIVE_PATH pc_prefix ${CMAKE_INSTALL_PREFIX}/${pkgconfig_dir} ${CMAKE_INSTALL_PREFIX})
  file(RELATIVE_PATH pc_libdir ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
  file(RELATIVE_PATH pc_includedir ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
  string(REGEX REPLACE "/$" "" pc_prefix "${pc_prefix}")
  configure_file(cmake/inisections.pc.in ${PROJECT_BINARY_DIR}/inisections.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/inisections.pc DESTINATION ${pkgconfig_dir})

  include(CMakePackageConfigHelpers)
  install(EXPORT IniSectionsTargets NAMESPACE IniSections:: DESTINATION ${cmake_package_dir})
  configure_package_config_file(cmake/IniSectionsConfig.cmake.in
    ${PROJECT_BINARY_DIR}/IniSectionsConfig.cmake INSTALL_DESTINATION ${cmake_package_dir})
  # The soname changes with the major version, and so may the interface.
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/IniSectionsConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/IniSectionsConfig.cmake
    ${PROJECT_BINARY_DIR}/IniSectionsConfigVersion.cmake DESTINATION ${cmake_package_dir})

  set(library_destination ${CMAKE_INSTALL_LIBDIR})
  set(host_destination ${CMAKE_INSTALL_BINDIR})
  set(CPACK_INISECTIONS_ARCHIVE_FORMAT gnutar)
  set(CPACK_INISECTIONS_ARCHIVE_SUFFIX .tar.gz)
  set(CPACK_SYSTEM_NAME linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
# Debug data only when asked for (cmake --install BUILD --component debug,
# and the -debug archives): a plain install leaves no NAME.debug beside the
# binaries.
if(INISECTIONS_SPLIT_DEBUG)
  install(FILES $<TARGET_FILE:inisections>.debug DESTINATION ${library_destination}
    COMPONENT debug EXCLUDE_FROM_ALL)
  install(FILES $<TARGET_FILE:inisections-host>.debug DESTINATION ${host_destination}
    COMPONENT debug EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_NAME inisections)
set(CPACK_PACKAGE_VENDOR "IniSections developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# CPack's own archives list each folder in the order the file system gives
# and stamp zip entries with local time, so cpack stages the files and
# cmake/pack_release.cmake packs them in a fixed order.
set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/pack_release.cmake)
set(CPACK_INISECTIONS_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_INISECTIONS_CMAKE ${CMAKE_COMMAND})
set(CPACK_COMPONENTS_ALL runtime)
if(INISECTIONS_SPLIT_DEBUG)
  list(APPEND CPACK_COMPONENTS_ALL debug)
endif()
include(CPack)
