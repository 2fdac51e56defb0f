# The demonstration tests that run the sarn-demos launcher as a program need
# its path.
foreach(t demos_screens_x11_test demos_launcher_test demos_help_test)
  if(TARGET ${t} AND TARGET sarn-demos)
    target_compile_definitions(${t} PRIVATE SARN_DEMOS_EXE="$<TARGET_FILE:sarn-demos>")
    add_dependencies(${t} sarn-demos)
  endif()
endforeach()
