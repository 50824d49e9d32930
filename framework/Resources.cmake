# The framework's resource loader: reads a compiled .res file that the program
# embeds (see res/). Its own target for now; it belongs to the framework library.
find_package(Qt6 REQUIRED COMPONENTS Gui)

add_library(framework_resources STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ResourceFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceFormats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceImages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceReader.cpp)
target_include_directories(framework_resources PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(framework_resources PUBLIC Qt6::Gui)
