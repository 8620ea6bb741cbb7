# Fails when a source file includes a header of a layer above its own, or of a room above its own
# inside a layer. Each layer sees only itself and the layers below: engine <- game <- content <- app,
# with render beside game (it sees engine). Inside a layer with rows in the room table below, each
# sub-folder (a room) sees itself and the rooms its row names; every sub-folder of such a layer
# needs a row.
#   cmake -DROOT=SOURCE_DIR -P cmake/CheckLayers.cmake
# An include is resolved as the compiler would: from the file's own folder, then from ROOT; a
# header found in neither (a system or library header) is not ours and is left alone.
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=SOURCE_DIR -P CheckLayers.cmake")
endif()
# A relative ROOT (-DROOT=.) is taken from the folder cmake runs in.
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(sees_engine engine)
set(sees_game engine game)
set(sees_content engine game content)
set(sees_render engine render)
set(sees_app engine game content render app)
set(layers engine game content render app)

# The rooms inside the layers, from the bottom up: "layer/room: the rooms of the same layer it sees".
set(room_table
  "engine/math:"
  "engine/life:"
  "engine/time: math life"
  "engine/scene: math life time"
  "engine/audio: math life time scene"
  "engine/input: math life time scene"
  "engine/nav: math life time scene"
  "engine/physics: math life time scene"
  "engine/spline: math life time scene"
  "engine/services: math life time scene"
  "engine/view: math life time scene"
  "engine/ui: math life time scene audio input view"
  # game/: the core (the controller, money, the town's lists) under everything; cars above it,
  # passengers above the cars (a car knows a passenger only as vehicles/Rider).
  "game/core:"
  "game/effects: core"
  "game/vehicles: core effects"
  "game/passengers: core effects vehicles"
  "game/shop: core effects vehicles"
  "game/input: core effects vehicles"
  "game/frontend: core effects"
  # what the player earns beyond the fares: the time away
  "game/progress: core effects"
  # the first ride's guide, over everything it leads the player through
  "game/guide: core effects vehicles passengers input")

set(layers_with_rooms)
foreach(row IN LISTS room_table)
  if(NOT row MATCHES "^([a-z]+)/([A-Za-z0-9_]+):(.*)$")
    message(FATAL_ERROR "CheckLayers: a room row reads \"${row}\", not \"layer/room: rooms it sees\"")
  endif()
  set(room_layer ${CMAKE_MATCH_1})
  set(room ${CMAKE_MATCH_2})
  string(STRIP "${CMAKE_MATCH_3}" seen)
  separate_arguments(seen UNIX_COMMAND "${seen}")
  set(room_sees_${room_layer}/${room} ${room} ${seen})
  set(room_known_${room_layer}/${room} TRUE)
  list(APPEND layers_with_rooms ${room_layer})
endforeach()
list(REMOVE_DUPLICATES layers_with_rooms)

# The layer a path under ROOT belongs to, or "" outside every layer; and its room, the first
# sub-folder inside the layer, or "" for a file at the layer's top.
function(layer_of path out out_room)
  file(RELATIVE_PATH rel ${ROOT} ${path})
  set(${out} "" PARENT_SCOPE)
  set(${out_room} "" PARENT_SCOPE)
  if(rel MATCHES "^([^/]+)/(.*)$")
    set(top ${CMAKE_MATCH_1})
    set(rest ${CMAKE_MATCH_2})
    if(top IN_LIST layers)
      set(${out} ${top} PARENT_SCOPE)
      if(rest MATCHES "^([^/]+)/")
        set(${out_room} ${CMAKE_MATCH_1} PARENT_SCOPE)
      endif()
    endif()
  endif()
endfunction()

set(upward 0)
foreach(layer ${layers})
  file(GLOB_RECURSE files ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.hpp ${ROOT}/${layer}/*.cpp)
  foreach(file ${files})
    get_filename_component(dir ${file} DIRECTORY)
    layer_of(${file} from from_room)
    if(from_room AND layer IN_LIST layers_with_rooms AND NOT room_known_${layer}/${from_room})
      if(NOT reported_${layer}/${from_room})
        message("${layer}/${from_room}/ is a room without a row in the room table of cmake/CheckLayers.cmake")
        set(reported_${layer}/${from_room} TRUE)
        math(EXPR upward "${upward} + 1")
      endif()
      continue()
    endif()
    file(STRINGS ${file} lines)
    set(n 0)
    foreach(line IN LISTS lines)
      math(EXPR n "${n} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        continue()
      endif()
      set(name ${CMAKE_MATCH_1})
      if(EXISTS ${dir}/${name})
        get_filename_component(target ${dir}/${name} ABSOLUTE)
      elseif(EXISTS ${ROOT}/${name})
        get_filename_component(target ${ROOT}/${name} ABSOLUTE)
      else()
        continue()
      endif()
      layer_of(${target} to to_room)
      if(to AND NOT to IN_LIST sees_${layer})
        file(RELATIVE_PATH rel ${ROOT} ${file})
        message("${rel}:${n}: ${layer}/ includes \"${name}\" from ${to}/, a layer it may not see")
        math(EXPR upward "${upward} + 1")
      elseif(to STREQUAL layer AND from_room AND to_room AND room_known_${layer}/${from_room}
             AND NOT to_room IN_LIST room_sees_${layer}/${from_room})
        file(RELATIVE_PATH rel ${ROOT} ${file})
        message("${rel}:${n}: ${layer}/${from_room}/ includes \"${name}\" from ${layer}/${to_room}/, a room it may not see")
        math(EXPR upward "${upward} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(upward)
  message(FATAL_ERROR "${upward} include(s) point up or across the layers (engine <- game <- content <- app; render sees engine) or the rooms of the room table")
endif()
