# The VST3 bundle: <name>.vst3/Contents/x86_64-linux/<name>.so with only the module's three
# entry points exported, and Contents/Resources with the fonts and the bitmaps.

# qv_add_vst3_bundle(<target> DIR <where the .vst3 folder goes> LIBS <product libraries...>)
function(qv_add_vst3_bundle target)
  cmake_parse_arguments(ARG "" "DIR;ENTRY" "LIBS" ${ARGN})
  set(_bundle "${ARG_DIR}/${target}.vst3")
  set(_exports "${CMAKE_CURRENT_BINARY_DIR}/${target}-exports.map")
  file(WRITE "${_exports}" "{\n  global: GetPluginFactory; ModuleEntry; ModuleExit;\n  local: *;\n};\n")
  # The entry points are compiled into each module; they pull in the adapter they reach.
  add_library(${target} MODULE "${PROJECT_SOURCE_DIR}/framework/vst3/module/ModuleEntry.cpp" ${ARG_ENTRY})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} qv_vst3)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME "${target}"
    LIBRARY_OUTPUT_DIRECTORY "${_bundle}/Contents/x86_64-linux"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINKER_LANGUAGE CXX)
  # Once loaded the module stays mapped (-z nodelete): cairo's process-wide font cache keeps the
  # editor's font faces after the editor lets them go and frees them when the host's own text
  # pushes them out, maybe long after the host unloaded us, calling our clean-up for each face.
  target_link_options(${target} PRIVATE "LINKER:--version-script=${_exports}" "LINKER:--no-undefined"
                      "LINKER:-z,nodelete")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${_exports}")

  # Fonts under the names the editor asks for: the two Verdana faces are DejaVu Sans.
  set(_resources "${_bundle}/Contents/Resources")
  set(_copies COMMAND ${CMAKE_COMMAND} -E make_directory "${_resources}")
  foreach(_font IN LISTS QV_FONT_FILES)
    get_filename_component(_name "${_font}" NAME)
    if(_name STREQUAL "DejaVuSans.ttf")
      set(_name "verdana.ttf")
    elseif(_name STREQUAL "DejaVuSans-Bold.ttf")
      set(_name "verdanab.ttf")
    endif()
    list(APPEND _copies COMMAND ${CMAKE_COMMAND} -E copy_if_different "${_font}" "${_resources}/${_name}")
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD ${_copies} VERBATIM)

  # The editor's bitmaps (tools/bitmaps), copied again whenever they are redrawn.
  if(TARGET qv_bitmaps)
    get_target_property(_bitmaps qv_bitmaps QV_BITMAP_DIR)
    get_target_property(_drawn qv_bitmaps QV_BITMAP_STAMP)
    set(_copied "${CMAKE_CURRENT_BINARY_DIR}/${target}-bitmaps.stamp")
    add_custom_command(OUTPUT "${_copied}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${_resources}"
      COMMAND ${CMAKE_COMMAND} -E copy_directory "${_bitmaps}" "${_resources}"
      COMMAND ${CMAKE_COMMAND} -E touch "${_copied}"
      DEPENDS "${_drawn}" qv_bitmaps
      VERBATIM)
    add_custom_target(${target}_bitmaps DEPENDS "${_copied}")
    add_dependencies(${target} ${target}_bitmaps)
  endif()
endfunction()

if(TARGET qv_core)
  set(_qv_bundle_libs qv_core)
  foreach(_lib qv_graphics qv_editor qv_controls qv_info)
    if(TARGET ${_lib})
      list(APPEND _qv_bundle_libs ${_lib})
    endif()
  endforeach()
  # The instance factory: with the editor when the editor is built.
  if(TARGET qv_editor)
    set(_qv_entry "${PROJECT_SOURCE_DIR}/editor/entry/MakePlug.cpp")
  else()
    set(_qv_entry "${PROJECT_SOURCE_DIR}/core/entry/MakePlug.cpp")
  endif()
  qv_add_vst3_bundle(Quarvel2 DIR "${CMAKE_BINARY_DIR}" ENTRY "${_qv_entry}" LIBS ${_qv_bundle_libs})
endif()
