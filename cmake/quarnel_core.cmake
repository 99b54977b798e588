# What every build of the game shares: the language and the compile rules
# (for the desktop, the fuzz targets and the browser alike), then, for all
# but the browser, the game's code as one library on SDL 1.2 and OpenGL.
# Included after project() by CMakeLists.txt, fuzz/CMakeLists.txt and
# web/CMakeLists.txt.

get_filename_component(QUARNEL_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

# The simulation must round every intermediate to single precision the same way
# on every machine: no fused multiply-add, no fast-math.
add_compile_options(-Wall -Wextra -Werror -ffp-contract=off -fno-fast-math)

# The browser builds its one program from the sources itself.
if(EMSCRIPTEN)
  return()
endif()

find_package(OpenGL REQUIRED)
find_path(SDL_INCLUDE_DIR SDL.h PATH_SUFFIXES SDL REQUIRED)
find_library(SDL_LIBRARY SDL REQUIRED)
find_library(SDL_IMAGE_LIBRARY SDL_image REQUIRED)
find_library(SDL_MIXER_LIBRARY SDL_mixer REQUIRED)

file(GLOB_RECURSE QUARNEL_CORE_SOURCES CONFIGURE_DEPENDS ${QUARNEL_ROOT}/src/*.cpp)
list(REMOVE_ITEM QUARNEL_CORE_SOURCES ${QUARNEL_ROOT}/src/app/main.cpp)
# The browser's own files are built by web/CMakeLists.txt alone.
list(FILTER QUARNEL_CORE_SOURCES EXCLUDE REGEX "_web\\.cpp$")

# A static library NAME of every game source but main.cpp, with the include
# folders, definitions and libraries that whatever links it needs too.
function(add_quarnel_core_library name)
  add_library(${name} STATIC ${QUARNEL_CORE_SOURCES})
  target_include_directories(${name} PUBLIC ${QUARNEL_ROOT}/src ${SDL_INCLUDE_DIR})
  target_compile_definitions(${name} PUBLIC _GNU_SOURCE=1 _REENTRANT)
  target_link_libraries(${name} PUBLIC ${SDL_MIXER_LIBRARY} ${SDL_IMAGE_LIBRARY} ${SDL_LIBRARY}
                        OpenGL::GL m)
endfunction()
