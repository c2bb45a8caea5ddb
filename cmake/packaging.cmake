# What a release holds and how `cpack` packs it: from the win32 build the zip
# a script writer unpacks, from the Linux build the tarball a host links to.
# Both are named after the one version in project(). Beside each comes an
# archive of the same name ending in -debug, with the binaries' debug data,
# laid out so that unpacking both in one place puts each NAME.debug next to
# its binary.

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
  install(FILES docs/user-guide.md docs/hosting.md DESTINATION docs)
  install(FILES LICENSE CHANGELOG.md DESTINATION .)
  set(library_destination .)
  set(host_destination .)
  set(CPACK_INISECTIONS_ARCHIVE_FORMAT zip)
  set(CPACK_INISECTIONS_ARCHIVE_SUFFIX .zip)
  set(CPACK_SYSTEM_NAME win32)
else()
  include(GNUInstallDirs)
  # GNUInstallDirs would name it after the project, capitals and all.
  set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/inisections)
  install(TARGETS inisections LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(TARGETS inisections-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES include/inisections.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(FILES ${release_examples} DESTINATION ${doc_dir}/examples)
  install(FILES docs/user-guide.md docs/hosting.md LICENSE CHANGELOG.md
    DESTINATION ${doc_dir})
  set(library_destination ${CMAKE_INSTALL_LIBDIR})
  set(host_destination ${CMAKE_INSTALL_BINDIR})
  set(CPACK_INISECTIONS_ARCHIVE_FORMAT gnutar)
  set(CPACK_INISECTIONS_ARCHIVE_SUFFIX .tar.gz)
  set(CPACK_SYSTEM_NAME linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
if(INISECTIONS_SPLIT_DEBUG)
  install(FILES $<TARGET_FILE:inisections>.debug DESTINATION ${library_destination}
    COMPONENT debug)
  install(FILES $<TARGET_FILE:inisections-host>.debug DESTINATION ${host_destination}
    COMPONENT debug)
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
