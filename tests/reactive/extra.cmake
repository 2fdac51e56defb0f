# The case tables that several tests run, compiled once.
add_library(sarn_reactive_cases STATIC ${CMAKE_CURRENT_SOURCE_DIR}/reactive/case_tables.cpp)
target_link_libraries(sarn_reactive_cases PUBLIC sarn_reactive sarn_testsupport GTest::gtest)
foreach(t demand_test demand_reach_test switch_test fusion_switch_test)
  target_link_libraries(${t} PRIVATE sarn_reactive_cases)
endforeach()
