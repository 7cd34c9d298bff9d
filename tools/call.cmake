# Property values as the command-line tools read and show them.
add_library(kassio_tool_values STATIC ${CMAKE_CURRENT_LIST_DIR}/ValueText.h ${CMAKE_CURRENT_LIST_DIR}/ValueText.cpp)
target_link_libraries(kassio_tool_values PUBLIC kassio_driver)

# kassio-call: one driver call from the command line.
add_executable(kassio-call ${CMAKE_CURRENT_LIST_DIR}/kassio-call.cpp)
target_link_libraries(kassio-call PRIVATE kassio_driver kassio_tool_values kassio_builtin_emulator)
target_link_libraries(kassio-call PRIVATE Qt6::Network)
