# The program's own tests run the sarn executable and read its window back
# through Xlib, with the helpers of the graphics and geometry tests.
foreach(t sarn_program_x11_test sarnex_pong_x11_test)
  if(TARGET ${t})
    target_link_libraries(${t} PRIVATE sarn_geo_ximage sarn_xwindows)
    target_include_directories(${t} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/graphics
                               ${CMAKE_CURRENT_SOURCE_DIR}/geometry)
  endif()
endforeach()
if(TARGET sarn_program_x11_test)
  if(TARGET sarn)
    target_compile_definitions(sarn_program_x11_test PRIVATE SARN_EXE="$<TARGET_FILE:sarn>")
    add_dependencies(sarn_program_x11_test sarn)
  endif()
endif()

# The scenes' window test reads pixels back with the same helpers.
if(TARGET scenes_window_x11_test)
  target_link_libraries(scenes_window_x11_test PRIVATE sarn_geo_ximage sarn_xwindows)
  target_include_directories(scenes_window_x11_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/graphics
                             ${CMAKE_CURRENT_SOURCE_DIR}/geometry)
endif()
