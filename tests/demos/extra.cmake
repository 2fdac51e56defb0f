# The program's own tests run the sarn executable.
foreach(t sarn_program_x11_test sarn_failure_test)
  if(TARGET ${t} AND TARGET sarn)
    target_compile_definitions(${t} PRIVATE SARN_EXE="$<TARGET_FILE:sarn>")
    add_dependencies(${t} sarn)
  endif()
endforeach()
# The examples' test runs the programs in build/examples/, when they are built.
if(TARGET examples_x11_test AND TARGET sarn_example_still_regions)
  target_compile_definitions(examples_x11_test PRIVATE
                             SARN_EXAMPLES_DIR="$<TARGET_FILE_DIR:sarn_example_still_regions>")
  add_dependencies(examples_x11_test sarn_example_still_regions sarn_example_reactive_disc
                   sarn_example_turning_square)
endif()
