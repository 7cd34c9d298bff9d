# kassio-http: the driver over HTTP and JSON. Qt HttpServer is found here
# only, so no other program links it.
find_package(Qt6 6.4 REQUIRED COMPONENTS HttpServer)

# Request bodies to driver calls: pure, and fuzzed on its own.
add_library(kassio_http_requests STATIC
  ${CMAKE_CURRENT_LIST_DIR}/http/HttpRequests.h ${CMAKE_CURRENT_LIST_DIR}/http/HttpRequests.cpp)
target_link_libraries(kassio_http_requests PUBLIC kassio_driver kassio_tool_values kassio_tlv)

# The service: registers on worker threads behind the routes. The network
# search's announcement listener is the wizard's own code, built in here
# without the wizard.
add_library(kassio_http_service STATIC
  ${CMAKE_CURRENT_LIST_DIR}/http/RegisterWorker.h ${CMAKE_CURRENT_LIST_DIR}/http/RegisterWorker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http/HttpService.h ${CMAKE_CURRENT_LIST_DIR}/http/HttpService.cpp
  ${CMAKE_SOURCE_DIR}/wizard/device/TCPDeviceSearch.h ${CMAKE_SOURCE_DIR}/wizard/device/TCPDeviceSearch.cpp)
target_link_libraries(kassio_http_service PUBLIC kassio_http_requests kassio_tape Qt6::HttpServer Qt6::Network)

add_executable(kassio-http ${CMAKE_CURRENT_LIST_DIR}/http/kassio-http.cpp)
target_link_libraries(kassio-http PRIVATE kassio_http_service kassio_builtin_emulator)
