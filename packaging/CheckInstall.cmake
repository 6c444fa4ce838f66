# Installs the build into a scratch prefix and starts the installed game from another folder:
# it must find the installed assets, and the desktop entry and icon must be in place.
#   cmake -DBUILD_DIR=... -P CheckInstall.cmake
set(prefix "${BUILD_DIR}/install-check")
file(REMOVE_RECURSE "${prefix}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(file bin/nock bin/nock-server share/nock/assets/game_info.json share/nock/assets/catalog.json
    share/applications/nock.desktop share/icons/hicolor/256x256/apps/nock.png)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(MAKE_DIRECTORY "${prefix}/elsewhere")
execute_process(COMMAND "${prefix}/bin/nock" --headless --quit-after 0.2 --data-dir "${prefix}/data"
  WORKING_DIRECTORY "${prefix}/elsewhere" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
  TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${rc}):\n${err}")
endif()
string(FIND "${err}" "assets: ${prefix}/share/nock/assets" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the installed game did not use its installed assets:\n${err}")
endif()
file(REMOVE_RECURSE "${prefix}")
