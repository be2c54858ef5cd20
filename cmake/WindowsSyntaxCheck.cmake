# Compiles every translation unit with Windows code for the Windows target, syntax only,
# with Debian's MinGW-w64 cross compiler. It is a compile check, not a Windows build: the
# Qt headers are the Linux ones, nothing is linked and nothing runs.
#
#   cmake -DSOURCE_DIR=<tree> -DBUILD_DIR=<configured and built tree> -P WindowsSyntaxCheck.cmake
#
# The flags of each file come from the Linux build's compile_commands.json (a *_win.cpp,
# which Linux never compiles, takes those of its *_posix.cpp twin). Export headers are made
# anew with the declarations a Windows build of them has.
cmake_minimum_required(VERSION 3.19)

set(compiler x86_64-w64-mingw32-g++-posix)
find_program(compiler_path ${compiler})
if(NOT compiler_path)
  message(FATAL_ERROR "windows check: ${compiler} is missing (scripts/setup-deps installs it)")
endif()
set(database ${BUILD_DIR}/compile_commands.json)
if(NOT EXISTS ${database})
  message(FATAL_ERROR "windows check: ${database} is missing; build the tree first")
endif()

# The files: platform/*_win.cpp and every source file with a Q_OS_WIN branch.
file(GLOB units ${SOURCE_DIR}/platform/*_win.cpp)
file(GLOB_RECURSE candidates ${SOURCE_DIR}/*.cpp)
foreach(file IN LISTS candidates)
  file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
  if(relative MATCHES "^build")  # build folders: generated code only
    continue()
  endif()
  file(STRINGS ${file} hits REGEX "Q_OS_WIN|_WIN32")
  if(hits)
    list(APPEND units ${file})
  endif()
endforeach()
list(REMOVE_DUPLICATES units)

# file -> command of the Linux build.
file(READ ${database} json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON entry_file GET "${json}" ${i} file)
  string(JSON entry_command GET "${json}" ${i} command)
  string(MD5 key "${entry_file}")
  set(command_${key} "${entry_command}")
endforeach()

# Export headers as a Windows build generates them.
set(export_dir ${BUILD_DIR}/windows-check/include)
file(GLOB_RECURSE linux_exports ${BUILD_DIR}/*_export.h)
foreach(header IN LISTS linux_exports)
  if(header MATCHES "/CMakeFiles/|/windows-check/")
    continue()
  endif()
  get_filename_component(name ${header} NAME)
  string(REGEX REPLACE "_export\\.h$" "" base ${name})
  string(TOUPPER ${base} macro)
  file(WRITE ${export_dir}/${name}
"#pragma once
#ifdef ${macro}_STATIC_DEFINE
#  define ${macro}_EXPORT
#elif defined(${base}_EXPORTS)
#  define ${macro}_EXPORT __declspec(dllexport)
#else
#  define ${macro}_EXPORT __declspec(dllimport)
#endif
#define ${macro}_NO_EXPORT
#define ${macro}_DEPRECATED __attribute__((__deprecated__))
")
endforeach()

set(mkspecs_linux "/mkspecs/linux-g\\+\\+$")
set(failed 0)
foreach(unit IN LISTS units)
  set(twin ${unit})
  string(REGEX REPLACE "_win\\.cpp$" "_posix.cpp" twin ${unit})
  string(MD5 key "${twin}")
  if(NOT DEFINED command_${key})
    message(SEND_ERROR "windows check: no Linux compile command for ${twin}")
    set(failed 1)
    continue()
  endif()
  separate_arguments(words UNIX_COMMAND "${command_${key}}")
  set(flags -I${export_dir})
  set(take_next FALSE)
  foreach(word IN LISTS words)
    if(take_next)
      string(REGEX REPLACE "${mkspecs_linux}" "/mkspecs/win32-g++" word "${word}")
      list(APPEND flags ${word})
      set(take_next FALSE)
    elseif(word STREQUAL "-isystem")
      list(APPEND flags ${word})
      set(take_next TRUE)
    elseif(word MATCHES "^-(D|I|std=)")
      list(APPEND flags ${word})
    endif()
  endforeach()
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${unit})
  execute_process(
    COMMAND ${compiler_path} -fsyntax-only -Wall -Wextra -Wno-unused-parameter -Werror
            -DUNICODE -D_UNICODE ${flags} ${unit}
    RESULT_VARIABLE result)
  if(result EQUAL 0)
    message(STATUS "windows check: ${shown} ok")
  else()
    message(SEND_ERROR "windows check: ${shown} does not compile for Windows")
    set(failed 1)
  endif()
endforeach()

list(LENGTH units checked)
if(failed)
  message(FATAL_ERROR "windows check: failed")
endif()
message(STATUS "windows check: ${checked} files compile for Windows")
