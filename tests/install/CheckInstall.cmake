# Run by ctest: installs the build into TREE and checks what landed there.
file(REMOVE_RECURSE "${TREE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${TREE}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(id com.hornstorm.game)
foreach(piece
    bin/hornstorm
    share/hornstorm/content/levels/stadium-bull.json
    share/applications/${id}.desktop
    share/metainfo/${id}.metainfo.xml
    share/doc/hornstorm/copyright)
  if(NOT EXISTS "${TREE}/${piece}")
    message(FATAL_ERROR "not installed: ${piece}")
  endif()
endforeach()

# Every size of the hicolor theme, each a PNG of that size.
foreach(size 16 24 32 48 64 128 256 512)
  set(icon "${TREE}/share/icons/hicolor/${size}x${size}/apps/${id}.png")
  if(NOT EXISTS "${icon}")
    message(FATAL_ERROR "no ${size}x${size} icon")
  endif()
  # The IHDR chunk: the signature (8 bytes), length and type (8), then width and height.
  file(READ "${icon}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "${icon} is not a ${size}x${size} PNG (${signature}, ${width}x${height})")
  endif()
endforeach()

execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${TREE}/share/applications/${id}.desktop"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --pedantic
                        "${TREE}/share/metainfo/${id}.metainfo.xml"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli: ${out}")
endif()
# The entry's icon and program are the installed ones.
file(READ "${TREE}/share/applications/${id}.desktop" entry)
if(NOT entry MATCHES "\nIcon=${id}\n" OR NOT entry MATCHES "\nExec=hornstorm\n")
  message(FATAL_ERROR "the desktop entry names another icon or program")
endif()

# The installed game starts from the tree with the levels beside it and its saves and caches
# where the environment says.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env SDL_AUDIODRIVER=dummy HORNSTORM_NETWORK=loopback
          XDG_DATA_HOME=${TREE}/home/data XDG_CACHE_HOME=${TREE}/home/cache
          "${TREE}/bin/hornstorm" --headless --frames 30 --level bull-stadium:0
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game did not run (${rc}): ${out}")
endif()
if(NOT EXISTS "${TREE}/home/data/hornstorm/settings.db")
  message(FATAL_ERROR "the installed game kept no saves in XDG_DATA_HOME")
endif()
