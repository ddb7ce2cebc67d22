# Checks that a build of the installer support library exports its five entry
# points and nothing else.
#   cmake -DLIBRARY=<lib> -P CheckExports.cmake
#       checks a library already built;
#   cmake -DBUILD_TYPE=<type> -DSOURCE_DIR=<tree> -DWORK_DIR=<dir> [-DCOMPILER=..] [-DLAUNCHER=..] -P CheckExports.cmake
#       builds the library alone in that build type first.
# Symbols a sanitizer runtime adds are not the library's own and are left out.
cmake_minimum_required(VERSION 3.25)

set(expected AllowInstallation FinishDeployment GetComponentSelection GetInstallFolders GetSystemFolders)

if(NOT LIBRARY)
  set(options -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DBEXLIN_SOURCE_DIR=${SOURCE_DIR}/src/installer)
  if(COMPILER)
    list(APPEND options -DCMAKE_CXX_COMPILER=${COMPILER})
  endif()
  if(LAUNCHER)
    list(APPEND options -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/installer/exports -B ${WORK_DIR} ${options}
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "configuring the ${BUILD_TYPE} library failed:\n${errors}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} --target Bexlin -j 2
                  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "building the ${BUILD_TYPE} library failed:\n${output}${errors}")
  endif()
  set(LIBRARY ${WORK_DIR}/installer/libBexlin.so)
endif()

execute_process(COMMAND nm -D --defined-only --format=posix ${LIBRARY}
                RESULT_VARIABLE failed OUTPUT_VARIABLE table ERROR_VARIABLE errors)
if(failed)
  message(FATAL_ERROR "nm could not read ${LIBRARY}:\n${errors}")
endif()

set(exported)
string(REPLACE "\n" ";" lines "${table}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+) ")
    set(name ${CMAKE_MATCH_1})
    if(NOT name MATCHES "^__(asan|lsan|ubsan|sanitizer|odr_asan)")
      list(APPEND exported ${name})
    endif()
  endif()
endforeach()
list(SORT exported)

if(NOT exported STREQUAL expected)
  string(REPLACE ";" "\n  " shown "${exported}")
  message(FATAL_ERROR "${LIBRARY} exports:\n  ${shown}\nexpected only the five entry points")
endif()
message(STATUS "${LIBRARY}: the five entry points only")
