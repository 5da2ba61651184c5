# Installs the build tree into a fresh prefix under WORK_DIR, builds the host
# against that copy alone and runs it; then compiles and runs the same host
# source without CMake. Arguments: BUILD_DIR, HOST_SOURCE, WORK_DIR,
# GENERATOR, SOURCE_DIR, CXX.
set(prefix ${WORK_DIR}/prefix)
set(host_build ${WORK_DIR}/host)
file(REMOVE_RECURSE ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The installed package names only the prefix, never the source or build tree.
file(GLOB package_files ${prefix}/lib/cmake/zyr_ogl/*.cmake)
foreach(file ${package_files})
  file(READ ${file} text)
  foreach(tree ${SOURCE_DIR} ${BUILD_DIR})
    string(FIND "${text}" "${tree}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${file} names ${tree}")
    endif()
  endforeach()
endforeach()

# Only the project's own folders at the top of include/: a header there (the
# platform layer's windows.h, say) would be found by any code built against
# the prefix.
file(GLOB top RELATIVE ${prefix}/include ${prefix}/include/*)
list(SORT top)
if(NOT top STREQUAL "zyr_core;zyr_ogl;zyr_platform")
  message(FATAL_ERROR "the top of ${prefix}/include holds ${top}; only zyr_core, zyr_ogl and zyr_platform belong there")
endif()
foreach(header windows.h wgl_extensions.h)
  if(NOT EXISTS ${prefix}/include/zyr_platform/${header})
    message(FATAL_ERROR "${header} is not installed in ${prefix}/include/zyr_platform")
  endif()
endforeach()

run(${CMAKE_COMMAND} -S ${HOST_SOURCE} -B ${host_build} -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_BUILD_TYPE=RelWithDebInfo)
run(${CMAKE_COMMAND} --build ${host_build})
run(${host_build}/host)

# A host that does not use CMake: the include directories and libraries the
# README names, on the compiler's command line.
run(${CXX} -std=c++17 -I${prefix}/include -I${prefix}/include/zyr_platform ${HOST_SOURCE}/host.cpp
    -o ${WORK_DIR}/plain_host -L${prefix}/lib -Wl,-rpath,${prefix}/lib -lzyr_ogl -lzyr_platform -lzyr_core -ltbb)
run(${WORK_DIR}/plain_host)
