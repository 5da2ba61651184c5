# check_windows: compiles every source of the given targets (generated ones
# included) for 64-bit Windows with MinGW-w64, against its Windows headers and
# the Khronos wglext.h instead of the platform layer's headers, into objects
# only. Nothing is linked: the libraries the library needs have no Windows
# build here. A source with the property ZYR_LINUX_ONLY stays out.
#
# The sources are read from the targets when the build is configured, so a
# source added to a target is compiled here without further change.

find_program(ZYR_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)
find_path(ZYR_KHRONOS_INCLUDE_DIR GL/wglext.h PATHS /usr/include/khronos-api NO_DEFAULT_PATH)
find_path(ZYR_TBB_INCLUDE_DIR tbb/concurrent_hash_map.h)

# The build-time folders of a target's include directories.
function(zyr_build_include_dirs target out)
  get_target_property(dirs ${target} INCLUDE_DIRECTORIES)
  set(result)
  foreach(dir ${dirs})
    if(dir MATCHES "^\\$<BUILD_INTERFACE:(.*)>$")
      list(APPEND result ${CMAKE_MATCH_1})
    elseif(dir AND NOT dir MATCHES "\\$<")
      list(APPEND result ${dir})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(zyr_windows_check)
  set(targets ${ARGN})
  if(NOT ZYR_MINGW_CXX OR NOT ZYR_KHRONOS_INCLUDE_DIR OR NOT ZYR_TBB_INCLUDE_DIR)
    add_custom_target(check_windows
      COMMAND ${CMAKE_COMMAND} -E echo "check_windows needs MinGW-w64, khronos-api and oneTBB's headers: run scripts/install-deps"
      COMMAND ${CMAKE_COMMAND} -E false)
    return()
  endif()
  set(out ${CMAKE_BINARY_DIR}/windows)

  # Boost and oneTBB are reached through links to their folders alone, so that
  # no header of the Linux system gets into a Windows compile.
  set(third_party ${out}/third-party)
  file(MAKE_DIRECTORY ${third_party})
  foreach(link boost=${Boost_INCLUDE_DIRS}/boost tbb=${ZYR_TBB_INCLUDE_DIR}/tbb oneapi=${ZYR_TBB_INCLUDE_DIR}/oneapi)
    string(REPLACE "=" ";" link ${link})
    list(GET link 0 name)
    list(GET link 1 folder)
    if(EXISTS ${folder} AND NOT EXISTS ${third_party}/${name})
      file(CREATE_LINK ${folder} ${third_party}/${name} SYMBOLIC)
    endif()
  endforeach()

  set(includes)
  foreach(target ${targets})
    zyr_build_include_dirs(${target} dirs)
    list(APPEND includes ${dirs})
  endforeach()
  list(REMOVE_DUPLICATES includes)
  list(TRANSFORM includes PREPEND -I)
  set(system_includes -isystem ${PROJECT_SOURCE_DIR}/cmake/windows -isystem ${ZYR_KHRONOS_INCLUDE_DIR}
                      -isystem ${third_party})

  set(objects)
  set(generators)
  foreach(target ${targets})
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    get_target_property(dependencies ${target} MANUALLY_ADDED_DEPENDENCIES)
    if(dependencies)
      list(APPEND generators ${dependencies})
    endif()
    set(defines)
    foreach(d ${definitions})
      if(d AND NOT d MATCHES "\\$<")
        list(APPEND defines -D${d})
      endif()
    endforeach()
    foreach(source ${sources})
      if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
      get_source_file_property(linux_only ${source} TARGET_DIRECTORY ${target} ZYR_LINUX_ONLY)
      if(linux_only)
        continue()
      endif()
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${source} generated)
      if(generated)
        file(RELATIVE_PATH name ${CMAKE_BINARY_DIR} ${source})
      else()
        file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
      endif()
      set(object ${out}/objects/${name}.obj)
      cmake_path(GET object PARENT_PATH object_dir)
      add_custom_command(
        OUTPUT ${object}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${object_dir}
        COMMAND ${ZYR_MINGW_CXX} -std=c++${CMAKE_CXX_STANDARD} ${ZYR_WARNINGS} ${defines} ${includes}
                ${system_includes} -MD -MF ${object}.d -c ${source} -o ${object}
        DEPENDS ${source}
        DEPFILE ${object}.d
        COMMENT "Compiling ${name} for Windows x64"
        VERBATIM)
      list(APPEND objects ${object})
    endforeach()
  endforeach()
  list(LENGTH objects count)
  add_custom_target(check_windows
    COMMAND ${CMAKE_COMMAND} -E echo "check_windows: ${count} sources compile for Windows x64"
    DEPENDS ${objects})
  if(generators)
    list(REMOVE_DUPLICATES generators)
    add_dependencies(check_windows ${generators})
  endif()
endfunction()
