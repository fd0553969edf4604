# SPDX-License-Identifier: MIT
# Bash functions for running Windows programs under Wine in a prefix of the
# caller's own, sourced by tests/windows/wine-run, tests/wine-e2e,
# bench/run-windows and .ci/windows. Never the default prefix (~/.wine).
#
#   wine_session_environment PREFIX   exports the environment of every run
#   wine_session_start                starts the prefix's server, persistent,
#                                     and runs the first program (making the
#                                     prefix on first use)
#   wine_session_stop                 stops that server and removes its
#                                     socket folder under /tmp
#   wine_session_failure FILE         prints the first line of FILE that is
#                                     Wine's own failure
#   wine_session_run PROGRAM ARG...   runs a program, once more after Wine's
#                                     own failure

# WINEPREFIX and the settings every run needs: no debug output; a UTF-8
# locale, without which arguments and file names reach the program as 7-bit
# text; no installer prompts for .NET or the HTML engine, and no crash dialog.
wine_session_environment() {
  export WINEPREFIX=$1
  export WINEDEBUG=-all
  export LANG=C.UTF-8
  export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
}

# The server with all three standard handles on /dev/null, and then the first
# program the same way: Wine's background services start with that first
# program and inherit its standard error, and a pipe there would never close
# (a test runner reading it would wait for ever). With `wineserver -p` the
# server stays, so that each later run takes tens of milliseconds instead of
# the better part of a second. A first use of the prefix makes it (3 to 4 s,
# about 700 MB). The argument, when given, is the number of seconds the
# server stays after the last program ends. A server that runs already (its
# first program has run) is left as it is.
# The prefix's folder is made first: the server starts in it, and without it
# `wineserver` ends at once with status 1 ("chdir to ...: No such file or
# directory"). The first program would then start a server of its own that
# ends about a second after the last program of the moment, so that any
# pause between programs lost it. A server that cannot start is named on
# standard error, and the function fails.
wine_session_start() {
  mkdir -p "$WINEPREFIX"
  local status=0
  wineserver "-p${1:-}" </dev/null >/dev/null 2>&1 || status=$?
  [ "$status" = 2 ] && return 0  # one runs already
  if [ "$status" != 0 ]; then
    echo "wine-session: no server for $WINEPREFIX (wineserver -p: status $status)" >&2
    return 1
  fi
  wine cmd.exe /c exit </dev/null >/dev/null 2>&1
}

# The folder that holds the server's socket: /tmp/wine-*/server-<device>-<inode>
# of the prefix, in hexadecimal.
wine_session_socket_folder() {
  local device inode
  read -r device inode < <(stat -c '%d %i' "$WINEPREFIX")
  printf '%s\n' /tmp/wine-*/"$(printf 'server-%x-%x' "$device" "$inode")"
}

# Stops this prefix's server (and with it its services), waits for its end,
# and removes its socket folder, and the folder above it once it is empty.
wine_session_stop() {
  [ -d "$WINEPREFIX" ] || return 0
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  local folder
  for folder in $(wine_session_socket_folder); do
    [ -d "$folder" ] || continue
    rm -rf -- "$folder"
    rmdir -- "$(dirname "$folder")" 2>/dev/null || true
  done
}

# Wine's own failures, told from a program's by the lines its client and
# server write on standard error: "wine client error...", "wineserver: ...",
# and "wine: " lines that name the server (tests/support/wine_failure.h
# looks for the same). Prints the first such line of the file, and fails
# when there is none.
wine_session_failure() {
  grep -a -m 1 -E '^(wine client error|wineserver:|wine: .*server)' -- "$1"
}

# Runs PROGRAM under Wine (without address space randomisation, as
# tests/windows/wine-launch says why) with the caller's handles, its standard
# error also kept in a file. A run that ends with a failure status and one of
# Wine's own lines there is named on standard error and made once more, after
# the prefix's server is started again when it has gone (one caller at a time,
# under the lock $WINEPREFIX.lock): its status is the one returned. The
# program's standard input is read again from where the first run left it.
wine_session_run() {
  local errors status failure
  errors=$(mktemp "${TMPDIR:-/tmp}/wine-run-XXXXXX")
  # Standard output goes round the copy through descriptor 3.
  { setarch "$(uname -m)" -R wine "$@" 2>&1 1>&3 3>&- | tee "$errors" >&2 3>&-; } 3>&1
  status=${PIPESTATUS[0]}
  if [ "$status" != 0 ] && failure=$(wine_session_failure "$errors"); then
    echo "Wine failed on its own running $1 ($failure): run once more" >&2
    { flock 9; wine_session_start "${INTCHECK_WINE_SERVER_STAYS-}" 9>&-; } 9>"$WINEPREFIX.lock"
    status=0
    setarch "$(uname -m)" -R wine "$@" || status=$?
  fi
  rm -f -- "$errors"
  return "$status"
}
