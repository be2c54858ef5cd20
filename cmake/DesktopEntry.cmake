# The program's path as the first word of a desktop entry's Exec key. Quoted only when the
# Desktop Entry rules ask for it (a reserved character in the path): xdg-open's own parser,
# used where no desktop session helps, takes a quoted word literally, quotes and all.
function(vd_desktop_exec_argument out path)
  string(REPLACE "%" "%%" argument "${path}")
  if(argument MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    # Inside the quotes ", `, $ and \ take a backslash.
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" argument "${argument}")
    set(argument "\"${argument}\"")
  endif()
  # The escapes of every string value come on top.
  string(REPLACE "\\" "\\\\" argument "${argument}")
  string(REPLACE "\n" "\\n" argument "${argument}")
  string(REPLACE "\t" "\\t" argument "${argument}")
  set(${out} "${argument}" PARENT_SCOPE)
endfunction()
