# Where the game keeps SNAKE.SCR: a build's choice. `here`, the current directory, as the
# game has always done; `user`, $XDG_DATA_HOME/tumkins/ (by default ~/.local/share/tumkins/),
# made at the first save, as an installed game keeps its scores (the Debian package's
# choice); or the absolute path of a directory that every player shares (such as
# /var/games/tumkins), where the administrator makes a SNAKE.SCR that the players' group
# may write: the locking and merging of saves keep it safe, and no binary needs to be
# setgid.
set(TUMKINS_SCORES here CACHE STRING
    "Where SNAKE.SCR lives: here, user ($XDG_DATA_HOME/tumkins/) or a shared directory's path")

set(TUMKINS_SCORES_DIRECTORY "")
if(TUMKINS_SCORES STREQUAL "here")
  set(TUMKINS_SCORES_KIND 0)
elseif(TUMKINS_SCORES STREQUAL "user")
  set(TUMKINS_SCORES_KIND 1)
elseif(IS_ABSOLUTE "${TUMKINS_SCORES}" AND NOT TUMKINS_SCORES MATCHES "[\"\\\\\n\t]")
  set(TUMKINS_SCORES_KIND 2)
  string(REGEX REPLACE "/+$" "" TUMKINS_SCORES_DIRECTORY "${TUMKINS_SCORES}")
else()
  message(FATAL_ERROR "TUMKINS_SCORES is here, user or an absolute path (without quotes, "
                      "backslashes or tabs), not '${TUMKINS_SCORES}'")
endif()
if(NOT TUMKINS_SCORES_KIND EQUAL 0 AND NOT TUMKINS_PLATFORM STREQUAL "posix")
  message(FATAL_ERROR "TUMKINS_SCORES=${TUMKINS_SCORES}: only the terminal build keeps its "
                      "scores elsewhere than in the current directory (the page keeps them "
                      "in the browser)")
endif()
# The binary alone is told: the library, and so every test of it, keeps the file in the
# current directory and never touches a player's own scores.
target_compile_definitions(tumkins PRIVATE TUMKINS_SCORES_KIND=${TUMKINS_SCORES_KIND}
                           "TUMKINS_SCORES_DIRECTORY=\"${TUMKINS_SCORES_DIRECTORY}\"")

# The man page says which place this build uses.
set(TUMKINS_SCORES_MAN_ENVIRONMENT "")
set(TUMKINS_SCORES_MAN_BUGS "")
if(TUMKINS_SCORES_KIND EQUAL 0)
  set(TUMKINS_SCORES_MAN_FILE ".I SNAKE.SCR")
  set(TUMKINS_SCORES_MAN_PLACE "This build keeps the file in the current directory.")
  set(TUMKINS_SCORES_MAN_BUGS ".PP\nThe scores live in the current directory, \
so every directory has a hall of\nfame of its own.\n")
elseif(TUMKINS_SCORES_KIND EQUAL 1)
  set(TUMKINS_SCORES_MAN_FILE ".I $XDG_DATA_HOME/tumkins/SNAKE.SCR")
  set(TUMKINS_SCORES_MAN_PLACE "This build keeps the file for each player in\n\
.IR $XDG_DATA_HOME/tumkins/ ,\nor in\n.I ~/.local/share/tumkins/\n\
where that variable is not set or not an absolute path, whichever\n\
directory the game is started from (the home directory is the user\n\
database's where\n.B HOME\nis not an absolute path).\n\
The directory is made, for the player alone, at the first save, with those\n\
above it that are missing; a symbolic link on the way to it is followed only\n\
when it belongs to the player or to root.")
  set(TUMKINS_SCORES_MAN_ENVIRONMENT ".TP\n.BR XDG_DATA_HOME \", \" HOME\n\
Where the scores live (see\n.BR FILES ):\n.I $XDG_DATA_HOME/tumkins/\nor\n\
.IR $HOME/.local/share/tumkins/ .\n")
else()
  # Quoted, as the path may hold spaces.
  set(TUMKINS_SCORES_MAN_FILE ".I \"${TUMKINS_SCORES_DIRECTORY}/SNAKE.SCR\"")
  set(TUMKINS_SCORES_MAN_PLACE "This build keeps the file in\n.IR \"${TUMKINS_SCORES_DIRECTORY}/\" ,\n\
which every player shares, whichever directory the game is started from.\n\
The administrator makes the directory and a\n.I SNAKE.SCR\n\
in it that the players' group may write (mode 664); saves lock the file, so\n\
that games saving at once keep every entry.")
endif()
