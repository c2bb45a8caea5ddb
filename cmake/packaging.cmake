# What a release holds and how `cpack` packs it: from the win32 build the zip
# a script writer unpacks, from the Linux build the tarball a host links to.
# Both are named after the one version in project().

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
    ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)
  install(FILES ${release_examples} DESTINATION examples)
  install(FILES docs/user-guide.md docs/hosting.md DESTINATION docs)
  install(FILES LICENSE CHANGELOG.md DESTINATION .)
  set(CPACK_GENERATOR ZIP)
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
  set(CPACK_GENERATOR TGZ)
  set(CPACK_SYSTEM_NAME linux-${CMAKE_SYSTEM_PROCESSOR})
endif()

set(CPACK_PACKAGE_NAME inisections)
set(CPACK_PACKAGE_VENDOR "IniSections developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)
