# Builds that give the same bytes wherever and whenever they run, on the
# same toolchain: nothing of the build folder or the clock gets into a
# binary.

# Compilers write the source and build folders into debug data (file names,
# the compile directory) and into __FILE__; both folders read as "." instead.
# The build folder comes last, so it wins where it lies inside the sources.
add_compile_options(
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
  -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)

if(WIN32)
  # The PE linker stamps the link time into the file header and the export
  # directory; the header's checksum then changes with it.
  add_link_options(-Wl,--no-insert-timestamp)
endif()

# Release binaries ship stripped; their debug data goes into a file beside
# each, which the binary names in a .gnu_debuglink section so a debugger that
# finds the file next to it (or in its debug folder) uses it.
if(INISECTIONS_SPLIT_DEBUG)
  # So there is debug data of our own code to keep; -g leaves the code as it
  # is.
  add_compile_options(-g)
endif()

# After each link of TARGET, moves its debug data into $<TARGET_FILE>.debug.
function(inisections_split_debug target)
  if(NOT INISECTIONS_SPLIT_DEBUG)
    return()
  endif()
  if(NOT CMAKE_OBJCOPY OR NOT CMAKE_STRIP)
    message(FATAL_ERROR "INISECTIONS_SPLIT_DEBUG needs objcopy and strip")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY" AND NOT WIN32)
    # An ELF library keeps the symbols its relocations need.
    set(strip_mode --strip-unneeded)
  else()
    set(strip_mode --strip-all)
  endif()
  # Rewriting a PE file stamps the time into its header again unless
  # SOURCE_DATE_EPOCH gives one; 0 is what the linker writes.
  set(binutils ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${binutils} ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}>
      $<TARGET_FILE:${target}>.debug
    COMMAND ${binutils} ${CMAKE_STRIP} ${strip_mode} $<TARGET_FILE:${target}>
    COMMAND ${binutils} ${CMAKE_OBJCOPY}
      --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
