# The portable library exports exactly what include/inisections.h declares,
# each name under the version node of functions/inisections.map; the DLL's
# exports are functions/inisections.def.
if(NOT WIN32)
  set(inisections_version_script ${PROJECT_SOURCE_DIR}/functions/inisections.map)
  target_link_options(inisections PRIVATE -Wl,--version-script=${inisections_version_script})
  set_property(TARGET inisections APPEND PROPERTY LINK_DEPENDS ${inisections_version_script})
endif()
