# The program's own tests run the sarn executable.
if(TARGET sarn_program_x11_test)
  if(TARGET sarn)
    target_compile_definitions(sarn_program_x11_test PRIVATE SARN_EXE="$<TARGET_FILE:sarn>")
    add_dependencies(sarn_program_x11_test sarn)
  endif()
endif()
