# Run by cpack (its External generator) once the components are staged:
# packs the runtime component as NAME.zip or NAME.tar.gz and the debug
# component, when there is one, as NAME-debug with the same ending, both
# under the top folder NAME/. The archives hold the same bytes whenever and
# wherever they are made:
# - the files in byte order of their paths, and no folder entries, whose
#   order and modes would come from the file system;
# - every time set to SOURCE_DATE_EPOCH: from the environment when set there,
#   else the time of the source's last commit;
# - zip times, which are local time, written for UTC;
# - owner root (cmake -E tar writes uid and gid 0), modes as install() sets
#   them (0644, and 0755 for programs and libraries), not as the umask does;
# - no time in the gzip header (cmake -E tar leaves it out when
#   SOURCE_DATE_EPOCH is set).

set(name ${CPACK_PACKAGE_FILE_NAME})
set(suffix ${CPACK_INISECTIONS_ARCHIVE_SUFFIX})

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(
    COMMAND git -C ${CPACK_INISECTIONS_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE epoch
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_status
    ERROR_QUIET)
  if(NOT git_status EQUAL 0)
    message(FATAL_ERROR "the source is not a git checkout: set SOURCE_DATE_EPOCH to the "
      "release's time (seconds since 1970) to pack it")
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: '${epoch}'")
endif()

set(built)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  if(component STREQUAL "runtime")
    set(archive ${CPACK_TOPLEVEL_DIRECTORY}/${name}${suffix})
  else()
    set(archive ${CPACK_TOPLEVEL_DIRECTORY}/${name}-${component}${suffix})
  endif()
  # The component's staged files, moved under the archive's top folder.
  set(root ${CPACK_TOPLEVEL_DIRECTORY}/pack-${component})
  file(REMOVE_RECURSE ${root} ${archive})
  file(MAKE_DIRECTORY ${root})
  file(RENAME ${CPACK_TEMPORARY_DIRECTORY}/${component} ${root}/${name})
  # GLOB_RECURSE sorts its answer; links are listed, not followed.
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${root} ${root}/${name}/*)
  if(NOT files)
    message(FATAL_ERROR "component ${component} holds no files")
  endif()
  list(JOIN files "\n" file_list)
  file(WRITE ${CPACK_TOPLEVEL_DIRECTORY}/files-${component}.txt "${file_list}\n")
  if(suffix STREQUAL ".zip")
    set(flags cf)
  else()
    set(flags czf)
  endif()
  execute_process(
    COMMAND ${CPACK_INISECTIONS_CMAKE} -E env TZ=UTC SOURCE_DATE_EPOCH=${epoch}
      ${CPACK_INISECTIONS_CMAKE} -E tar ${flags} ${archive} --format=${CPACK_INISECTIONS_ARCHIVE_FORMAT}
        --files-from=${CPACK_TOPLEVEL_DIRECTORY}/files-${component}.txt
    WORKING_DIRECTORY ${root}
    RESULT_VARIABLE tar_status)
  if(NOT tar_status EQUAL 0)
    message(FATAL_ERROR "could not pack ${archive}")
  endif()
  list(APPEND built ${archive})
endforeach()
set(CPACK_EXTERNAL_BUILT_PACKAGES ${built})
