# bramble_copy_subprocess(<target>): once <target> is built, copies
# bramble::subprocess into the folder of <target>'s executable, where a
# host ships it beside CEF's files and names it in
# CefSettings.browser_subprocess_path. Call it in the directory that
# creates <target> (add_custom_command(TARGET) is bound to it).
function(bramble_copy_subprocess target)
  if(NOT TARGET "${target}")
    message(FATAL_ERROR
      "bramble_copy_subprocess: there is no target \"${target}\"")
  endif()
  # Built in this tree (not installed), the subprocess is built first.
  get_target_property(subprocess bramble::subprocess ALIASED_TARGET)
  if(subprocess)
    add_dependencies(${target} ${subprocess})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different
            "$<TARGET_FILE:bramble::subprocess>" "$<TARGET_FILE_DIR:${target}>"
    COMMENT "Copying bramble_subprocess beside ${target}"
    VERBATIM)
endfunction()
