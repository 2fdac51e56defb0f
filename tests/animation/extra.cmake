# The frame-loop test reads window pixels back and closes windows through
# Xlib, with the helpers of the graphics and geometry tests.
if(TARGET animation_frame_x11_test)
  target_link_libraries(animation_frame_x11_test PRIVATE sarn_geo_ximage sarn_xwindows)
  target_include_directories(animation_frame_x11_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/graphics
                             ${CMAKE_CURRENT_SOURCE_DIR}/geometry)
endif()

# The demonstration tests: pixel readers for the window tests, and the path of
# the sarn-demos launcher for those that run it as a program.
foreach(t demos_frames_x11_test demos_screens_x11_test)
  if(TARGET ${t})
    target_link_libraries(${t} PRIVATE sarn_geo_ximage sarn_xwindows)
    target_include_directories(${t} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/graphics
                               ${CMAKE_CURRENT_SOURCE_DIR}/geometry)
  endif()
endforeach()
foreach(t demos_screens_x11_test demos_launcher_test)
  if(TARGET ${t} AND TARGET sarn-demos)
    target_compile_definitions(${t} PRIVATE SARN_DEMOS_EXE="$<TARGET_FILE:sarn-demos>")
    add_dependencies(${t} sarn-demos)
  endif()
endforeach()
