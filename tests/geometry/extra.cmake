# Reading back window pixels and closing windows for the pixel tests.
find_package(X11 REQUIRED)
add_library(sarn_geo_ximage STATIC ${CMAKE_CURRENT_SOURCE_DIR}/geometry/ximage.cpp)
target_link_libraries(sarn_geo_ximage PUBLIC X11::X11)
if(TARGET geo_draw_x11_test)
  target_link_libraries(geo_draw_x11_test PRIVATE sarn_geo_ximage sarn_xwindows)
  target_include_directories(geo_draw_x11_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/graphics)
endif()
