# The Exec word of the desktop entry for program paths of every kind: quoted exactly when a
# reserved character asks for it, with the string escapes on top.
#   cmake -P desktopexecargument.cmake
cmake_minimum_required(VERSION 3.18)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/DesktopEntry.cmake)

set(failures 0)
function(expect path expected)
  vd_desktop_exec_argument(actual "${path}")
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${path}: got [${actual}], expected [${expected}]")
  endif()
endfunction()

expect("/opt/velmora-deck/velmora-deck" "/opt/velmora-deck/velmora-deck")
expect("/home/user/build-1.0_x+y=z,@/velmora-deck" "/home/user/build-1.0_x+y=z,@/velmora-deck")
expect("/home/José Müller/velmora-deck" "\"/home/José Müller/velmora-deck\"")
expect("/home/user/v1.0 (old)/velmora-deck" "\"/home/user/v1.0 (old)/velmora-deck\"")
expect("/srv/50%/velmora-deck" "/srv/50%%/velmora-deck")
expect("/srv/a\"b/velmora-deck" "\"/srv/a\\\\\"b/velmora-deck\"")
expect("/srv/a\\b/velmora-deck" "\"/srv/a\\\\\\\\b/velmora-deck\"")
expect("/srv/$HOME/`x`/velmora-deck" "\"/srv/\\\\$HOME/\\\\`x\\\\`/velmora-deck\"")
expect("/srv/tab\there/velmora-deck" "\"/srv/tab\\there/velmora-deck\"")
foreach(reserved "'" ">" "<" "~" "|" "&" ";" "*" "?" "#")
  expect("/srv/a${reserved}b" "\"/srv/a${reserved}b\"")
endforeach()
