# One interface target carries the project's compiler flags; every target links it.
add_library(hemu_flags INTERFACE)
target_compile_options(hemu_flags INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast)
if(HEMU_WERROR)
  target_compile_options(hemu_flags INTERFACE -Werror)
endif()
target_compile_definitions(hemu_flags INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_DISABLE_DEPRECATED_UP_TO=0x060400)
if(HEMU_SANITIZE)
  target_compile_options(hemu_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(hemu_flags INTERFACE -fsanitize=address,undefined)
endif()

# Every layer globs its own sources so new files need no edit here.
function(hemu_layer name dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  if(NOT _src)
    # A layer that has no code yet still exists as a target for those that link it.
    set(_src ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${_src} "")
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC hemu_flags)
endfunction()
