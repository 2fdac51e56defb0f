# A user's program linking the toolkit, run by the failure path's process test.
add_executable(sarn_test_user_program ${CMAKE_CURRENT_SOURCE_DIR}/graphics/user_program.cpp)
set_target_properties(sarn_test_user_program PROPERTIES OUTPUT_NAME user_program)
target_link_libraries(sarn_test_user_program PRIVATE sarn::graphics)
if(TARGET fail_process_test)
  target_compile_definitions(fail_process_test PRIVATE
                             USER_PROGRAM_EXE="$<TARGET_FILE:sarn_test_user_program>")
  add_dependencies(fail_process_test sarn_test_user_program)
endif()
