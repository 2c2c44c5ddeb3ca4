# What hosts read from the bundle without loading the module: the host browser's pictures of
# the effect (Contents/Resources/Snapshots) and Contents/Resources/moduleinfo.json, both
# written by tools/bundleinfo from what the built module's factory answers.
if(TARGET Quarvel2 AND TARGET qvbundleinfo)
  set(_bundle "${CMAKE_BINARY_DIR}/Quarvel2.vst3")
  set(_stamp "${CMAKE_BINARY_DIR}/Quarvel2-bundleinfo.stamp")
  set(_snapshots)
  set(_snapshot_args)
  if(TARGET qveditorshot)
    set(_dir "${CMAKE_BINARY_DIR}/snapshots")
    qv_add_editor_picture("${_dir}/snapshot.png" --screen 1)
    qv_add_editor_picture("${_dir}/snapshot_2.0x.png" --screen 2)
    set(_snapshots "${_dir}/snapshot.png" "${_dir}/snapshot_2.0x.png")
    set(_snapshot_args --snapshots ${_snapshots})
  endif()
  add_custom_command(OUTPUT "${_stamp}"
    COMMAND $<TARGET_FILE:qvbundleinfo> "${_bundle}" ${_snapshot_args}
    COMMAND ${CMAKE_COMMAND} -E touch "${_stamp}"
    DEPENDS qvbundleinfo Quarvel2 ${_snapshots}
    COMMENT "Writing the bundle's moduleinfo.json and snapshots"
    VERBATIM)
  add_custom_target(Quarvel2_bundleinfo ALL DEPENDS "${_stamp}")
endif()
