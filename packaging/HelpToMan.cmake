# Turns a program's --help text into a manual page, so that the two never
# drift apart: the help text is the one source.
#
#   cmake -DPROGRAM=path/to/kassio-call -DNAME=kassio-call -DVERSION=1.2
#         -DSUMMARY="one line" -DOUTPUT=kassio-call.1 -P HelpToMan.cmake
#
# The help text is read as: a "Usage: ..." line (SYNOPSIS), a first paragraph
# (DESCRIPTION), headings ending with a colon at the start of a line (each a
# section; "Exit code(s):" becomes EXIT STATUS, "Example(s):" EXAMPLES), and
# the same in Russian, as Qt's parser writes it for the Russian programs, and
# option lines "  --name ARG   what it does" with their continuation lines.

foreach(_var PROGRAM NAME VERSION SUMMARY OUTPUT)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "HelpToMan: ${_var} is not set")
  endif()
endforeach()

set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{ASAN_OPTIONS} detect_leaks=0)
execute_process(COMMAND "${PROGRAM}" --help
  OUTPUT_VARIABLE _help RESULT_VARIABLE _rc ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "HelpToMan: ${PROGRAM} --help failed (${_rc}): ${_err}")
endif()

# Qt's own parser names the program by the path it was started with.
string(REPLACE "${PROGRAM}" "${NAME}" _help "${_help}")

# Paths under the home of whoever built the page mean "your home" to a reader.
if(NOT "$ENV{HOME}" STREQUAL "" AND NOT "$ENV{HOME}" STREQUAL "/")
  string(REPLACE "$ENV{HOME}/" "~/" _help "${_help}")
endif()

# roff: a backslash is \e, a minus is \-, and a line may not begin with a dot
# or an apostrophe.
function(_roff_escape _text _out)
  string(REPLACE "\\" "\\e" _t "${_text}")
  string(REPLACE "-" "\\-" _t "${_t}")
  if(_t MATCHES "^[.']")
    set(_t "\\&${_t}")
  endif()
  set(${_out} "${_t}" PARENT_SCOPE)
endfunction()

string(TOUPPER "${NAME}" _title)
string(TIMESTAMP _date "%Y-%m-%d" UTC)   # honours SOURCE_DATE_EPOCH
_roff_escape("${NAME}" _ename)
_roff_escape("${SUMMARY}" _esummary)
set(_man ".TH ${_title} 1 \"${_date}\" \"Kassio ${VERSION}\" \"User Commands\"\n")
string(APPEND _man ".SH NAME\n${_ename} \\- ${_esummary}\n")

# CMake lists split on semicolons: keep them as a placeholder while going
# line by line.
string(ASCII 1 _semicolon)
string(REPLACE ";" "${_semicolon}" _help "${_help}")
string(REPLACE "\n" ";" _lines "${_help}")

set(_state start)        # start, description, body
set(_in_option FALSE)
foreach(_line IN LISTS _lines)
  string(REPLACE "${_semicolon}" ";" _line "${_line}")
  if(_state STREQUAL "start")
    if(_line MATCHES "^(Usage|Использование): *(.*)$")
      _roff_escape("${CMAKE_MATCH_2}" _syn)
      string(APPEND _man ".SH SYNOPSIS\n${_syn}\n.SH DESCRIPTION\n")
      set(_state description)
    endif()
    continue()
  endif()
  if(_line STREQUAL "")
    if(_state STREQUAL "description")
      set(_state body)
    endif()
    set(_in_option FALSE)
    string(APPEND _man ".PP\n")
    continue()
  endif()
  # A heading: "Connection:", "Exit codes:", or one that carries its text
  # on the same line ("Exit code: 0 when ...").
  if(_line MATCHES "^([^ .:][^.:]*):( (.*))?$" AND NOT _state STREQUAL "description")
    set(_heading "${CMAKE_MATCH_1}")
    set(_rest "${CMAKE_MATCH_3}")
    string(TOUPPER "${_heading}" _h)
    if(_h MATCHES "^EXIT CODES?$")
      set(_h "EXIT STATUS")
    elseif(_h MATCHES "^EXAMPLES?$")
      set(_h "EXAMPLES")
    endif()
    string(APPEND _man ".SH ${_h}\n")
    if(NOT _rest STREQUAL "")
      _roff_escape("${_rest}" _r)
      string(APPEND _man "${_r}\n")
    endif()
    set(_state body)
    set(_in_option FALSE)
    continue()
  endif()
  # An option line: two spaces, the option and its argument, then at least
  # two spaces and the text (or nothing when the text is on the next line).
  if(_line MATCHES "^  (-[^ ]+( [^ ]+)*)(  +(.*))?$")
    _roff_escape("${CMAKE_MATCH_1}" _opt)
    string(APPEND _man ".TP\n.B ${_opt}\n")
    if(NOT "${CMAKE_MATCH_4}" STREQUAL "")
      _roff_escape("${CMAKE_MATCH_4}" _d)
      string(APPEND _man "${_d}\n")
    endif()
    set(_in_option TRUE)
    continue()
  endif()
  string(STRIP "${_line}" _stripped)
  _roff_escape("${_stripped}" _t)
  if(_line MATCHES "^  [^ ]" AND NOT _in_option)
    # An indented example or command line: kept as it is.
    string(APPEND _man ".nf\n${_t}\n.fi\n")
  else()
    string(APPEND _man "${_t}\n")
  endif()
endforeach()

file(WRITE "${OUTPUT}" "${_man}")
