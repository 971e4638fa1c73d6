# One static library per source folder, linking only the layers below it.
#
#   morvane_layer(<target> <folder> [BELOW <target>...] [PUBLIC_LIBS <lib>...]
#                 [PRIVATE_LIBS <lib>...] [INCLUDE_ROOT <dir>] [EXCLUDE <file>...])
#
# Sources are every *.cpp under <folder>. A folder without sources makes no target: whoever
# names it in BELOW links what it stands on instead, so a layer appears when its first file does.
function(morvane_layer target folder)
  cmake_parse_arguments(L "" "INCLUDE_ROOT" "BELOW;PUBLIC_LIBS;PRIVATE_LIBS;EXCLUDE" ${ARGN})
  set(below "")
  foreach(b IN LISTS L_BELOW)
    if(TARGET ${b})
      list(APPEND below ${b})
    else()
      get_property(stand_in GLOBAL PROPERTY MORVANE_LAYER_STAND_IN_${b})
      list(APPEND below ${stand_in})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES below)

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  foreach(x IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM sources ${x})
  endforeach()
  if(NOT sources)
    set_property(GLOBAL PROPERTY MORVANE_LAYER_STAND_IN_${target} ${below})
    return()
  endif()

  add_library(${target} STATIC ${sources})
  if(L_INCLUDE_ROOT)
    target_include_directories(${target} PUBLIC ${L_INCLUDE_ROOT})
  endif()
  target_link_libraries(${target} PUBLIC ${below} ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  morvane_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY MORVANE_LAYERS ${target})
endfunction()

# The layers made so far whose names start with <prefix>, for an umbrella target.
function(morvane_layers_with_prefix prefix out)
  get_property(all GLOBAL PROPERTY MORVANE_LAYERS)
  list(FILTER all INCLUDE REGEX "^${prefix}")
  set(${out} ${all} PARENT_SCOPE)
endfunction()
