# The Windows console program as a Windows player gets it: tumkins.exe with its icon and
# version, and two packages made by CPack in the build folder:
#   cpack -G ZIP    tumkins-<version>-win64.zip: tumkins.exe, README.txt, LICENSE.txt and
#                   CHANGELOG.txt in a folder; the game keeps SNAKE.SCR in the folder it
#                   is started from, as it always has;
#   cpack -G NSIS   tumkins-<version>-win64.exe: an installer (Debian's nsis) into Program
#                   Files\tumkins, with a Start menu entry, an uninstaller and an entry in
#                   the list of installed programs; /S installs and uninstalls silently.
#                   It leaves installed.txt beside tumkins.exe, which tells the program to
#                   keep SNAKE.SCR in each player's %APPDATA%\tumkins\ (scores/installed_copy.h).
# Included before CPack, in place of the install rules' Unix layout.

# --- The icon and the version in tumkins.exe (MinGW's windres) -----------------------------
enable_language(RC)
# The icon file is made from the desktop's PNGs (48 and 128 pixels) by icoutils' icotool.
find_program(TUMKINS_ICOTOOL icotool)
set(TUMKINS_ICON ${CMAKE_CURRENT_BINARY_DIR}/tumkins.ico)
if(TUMKINS_ICOTOOL)
  set(icon_sources ${CMAKE_CURRENT_SOURCE_DIR}/data/icons/48x48/tumkins.png
                   ${CMAKE_CURRENT_SOURCE_DIR}/data/icons/128x128/tumkins.png)
  add_custom_command(OUTPUT ${TUMKINS_ICON}
                     COMMAND ${TUMKINS_ICOTOOL} -c -o ${TUMKINS_ICON} ${icon_sources}
                     DEPENDS ${icon_sources} VERBATIM)
  configure_file(data/windows/tumkins.rc.in ${CMAKE_CURRENT_BINARY_DIR}/tumkins.rc @ONLY)
else()
  message(WARNING "icotool not found: tumkins.exe gets its version but no icon "
                  "(apt-get install icoutils)")
  file(STRINGS data/windows/tumkins.rc.in rc_lines)
  list(FILTER rc_lines EXCLUDE REGEX "ICON")
  list(JOIN rc_lines "\n" rc_text)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/tumkins.rc CONTENT "${rc_text}\n" @ONLY)
  set(TUMKINS_ICON "")
endif()
target_sources(tumkins PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/tumkins.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/tumkins.rc PROPERTIES
                            OBJECT_DEPENDS "${TUMKINS_ICON}")
# The image version in the program's header too, which some tools show in place of the
# resource's. Given with the libraries, as the link line's last word on it: CMake's own
# (0.0, without a VERSION, which would give the .exe a versioned name) comes before them.
target_link_libraries(tumkins PRIVATE
                      -Wl,--major-image-version,${PROJECT_VERSION_MAJOR},--minor-image-version,${PROJECT_VERSION_MINOR})

# The installer's copy keeps its scores in %APPDATA% (scores/installed_copy.h).
target_compile_definitions(tumkins PRIVATE TUMKINS_INSTALLED_COPIES=1)

# --- What the packages hold, in a Windows layout ---------------------------------------------
# The texts for Notepad and the like, with CR LF line ends; the README with the version.
function(tumkins_windows_text source target)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/windows/${target}.new "${text}")
  # Replaced only when it changes, so that configuring again leaves the file as it is.
  file(COPY_FILE ${CMAKE_CURRENT_BINARY_DIR}/windows/${target}.new
       ${CMAKE_CURRENT_BINARY_DIR}/windows/${target} ONLY_IF_DIFFERENT)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()
configure_file(data/windows/README.txt.in ${CMAKE_CURRENT_BINARY_DIR}/windows/README.lf @ONLY)
tumkins_windows_text(${CMAKE_CURRENT_BINARY_DIR}/windows/README.lf README.txt)
tumkins_windows_text(${CMAKE_CURRENT_SOURCE_DIR}/LICENSE LICENSE.txt)
tumkins_windows_text(${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG CHANGELOG.txt)

install(TARGETS tumkins RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/windows/README.txt ${CMAKE_CURRENT_BINARY_DIR}/windows/LICENSE.txt
              ${CMAKE_CURRENT_BINARY_DIR}/windows/CHANGELOG.txt DESTINATION .)

# --- The packages ----------------------------------------------------------------------------
# The installer's commands below reach its script as they are written.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME tumkins-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY tumkins)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY tumkins)
# The Start menu's entry: tumkins.exe as "Tumkins", in a console window of its own.
set(CPACK_PACKAGE_EXECUTABLES tumkins Tumkins)
set(CPACK_NSIS_PACKAGE_NAME Tumkins)  # the installer's title and the Start menu's folder
set(CPACK_NSIS_DISPLAY_NAME tumkins)
set(CPACK_NSIS_INSTALLED_ICON_NAME tumkins.exe)
if(TUMKINS_ICON)
  set(CPACK_NSIS_MUI_ICON ${TUMKINS_ICON})
  set(CPACK_NSIS_MUI_UNIICON ${TUMKINS_ICON})
endif()
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/windows/LICENSE.txt)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer: NSIS's default 32-bit stub needs Windows' 32-bit half, which a 64-bit
# Wine may lack. Its registry and folders are then the 64-bit ones.
set(CPACK_NSIS_DEFINES "  Target amd64-unicode")
# The marker of an installed copy; the uninstaller takes it away with the program and
# leaves the players' scores.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [[
  FileOpen $0 "$INSTDIR\installed.txt" w
  FileWrite $0 "This copy of tumkins was installed by its installer: it keeps each player's$\r$\n"
  FileWrite $0 "scores in %APPDATA%\tumkins\SNAKE.SCR, as the folder it is in may not be written.$\r$\n"
  FileClose $0
]])
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [[
  Delete "$INSTDIR\installed.txt"
]])
