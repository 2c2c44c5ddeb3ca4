# Pictures of the editor drawn at build time by tools/editorshot with the bundle's own
# bitmaps and fonts, so that every picture the project ships shows the editor as built.

set(QV_BUNDLE_RESOURCES "${CMAKE_BINARY_DIR}/Quarvel2.vst3/Contents/Resources")
# The picture tool builds a whole plug-in instance, which creates its product folder and
# reads a default preset: it gets a product folder of its own inside the build folder, so
# that nothing of the user's settings reaches a picture.
set(QV_PICTURE_HOME "${CMAKE_BINARY_DIR}/picture-home")

# qv_add_editor_picture(<out.png> [qveditorshot options...])
# Redrawn when the tool, the module or the bundle's bitmaps change; otherwise built once.
function(qv_add_editor_picture out)
  get_filename_component(_dir "${out}" DIRECTORY)
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_dir}" "${QV_PICTURE_HOME}"
    COMMAND ${CMAKE_COMMAND} -E env "XDG_DATA_HOME=${QV_PICTURE_HOME}"
            $<TARGET_FILE:qveditorshot> "${QV_BUNDLE_RESOURCES}" "${out}" ${ARGN}
    DEPENDS qveditorshot Quarvel2 "${CMAKE_BINARY_DIR}/Quarvel2-bitmaps.stamp"
    COMMENT "Drawing ${out}"
    VERBATIM)
endfunction()
