# Compiling and running a recording as test steps.
#
#   zyr_add_replay(<name> RECORDING <text.cpp> BINARY <records.bin>
#                  [REQUIRES <fixture>...] [ARGS <replay arguments>...]
#                  [FAILS_WITH <text>])
#
# adds two tests:
#   <name>.compile  compiles the recording with the harness into
#                   <build>/tests/replay/programs/<name>, with this build's
#                   compiler and flags at -O0 (the sanitizers' in a sanitizer
#                   build);
#                   sets up the fixture <name>.program;
#   <name>.replay   runs that program on the records with ARGS (the options
#                   of tests/replay/Main.cpp); sets up the fixture
#                   <name>.replayed, for a test that reads what it wrote;
#                   with FAILS_WITH the replay must stop instead, with
#                   status 1, output that holds the text and no sanitizer
#                   report (replay_stops.py).
# Both require the fixtures of REQUIRES, so a recording test that sets up a
# fixture runs first: record -> compile -> replay (-> compare).
#
# By hand: cmake -DRECORDING=<text.cpp> -DPROGRAM=<output> -P
#          <build>/tests/replay/CompileRecording.cmake

set(ZYR_REPLAY_COMPILE_SCRIPT ${CMAKE_BINARY_DIR}/tests/replay/CompileRecording.cmake)
set(ZYR_REPLAY_STOPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/replay_stops.py)

function(zyr_add_replay name)
  cmake_parse_arguments(ARG "" "RECORDING;BINARY;FAILS_WITH" "REQUIRES;ARGS" ${ARGN})
  if(NOT ARG_RECORDING OR NOT ARG_BINARY)
    message(FATAL_ERROR "zyr_add_replay(${name}): RECORDING and BINARY are required")
  endif()
  set(program ${CMAKE_BINARY_DIR}/tests/replay/programs/${name})
  add_test(NAME ${name}.compile
           COMMAND ${CMAKE_COMMAND} -DRECORDING=${ARG_RECORDING} -DPROGRAM=${program}
                   -P ${ZYR_REPLAY_COMPILE_SCRIPT})
  set_tests_properties(${name}.compile PROPERTIES FIXTURES_SETUP ${name}.program TIMEOUT 300)
  if(ARG_FAILS_WITH)
    add_test(NAME ${name}.replay
             COMMAND ${Python3_EXECUTABLE} ${ZYR_REPLAY_STOPS_SCRIPT} ${ARG_FAILS_WITH}
                     ${program} ${ARG_BINARY} ${ARG_ARGS})
  else()
    add_test(NAME ${name}.replay COMMAND ${program} ${ARG_BINARY} ${ARG_ARGS})
  endif()
  set_tests_properties(${name}.replay PROPERTIES FIXTURES_SETUP ${name}.replayed
                       FIXTURES_REQUIRED "${name}.program" TIMEOUT 120 ${ZYR_TEST_ENVIRONMENT})
  zyr_use_software_rasterizer(${name}.replay)
  if(ARG_REQUIRES)
    set_property(TEST ${name}.compile ${name}.replay APPEND PROPERTY FIXTURES_REQUIRED ${ARG_REQUIRES})
  endif()
endfunction()
