#!/bin/sh
# Runs a command on a virtual X display of its own: private_x_display.sh COMMAND [ARG ...].
#
# Xvfb picks a free display number itself (-displayfd) and takes it atomically, so tests that start
# at the same moment never share a server; xvfb-run -a only looks for a free number and then starts
# one, so two of them can both take :99, and one test's DOSBox then talks to the other's server.
# -noreset: an X server resets itself when its last client leaves, and a client that connects
# during the reset is refused; DOSBox's SDL opens a connection, closes it and opens the next at
# once, so without it DOSBox now and then could not open its display.
# The server admits only clients holding this run's cookie, given as a wildcard entry because the
# display number is not known until the server has chosen it.
set -eu
dir=$(mktemp -d)
server=""
cleanup() {
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

umask 077
: >"$dir/auth"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
printf 'ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 %s\n' "$cookie" |
    xauth -q -f "$dir/auth" nmerge -

mkfifo "$dir/number"
Xvfb -displayfd 3 -noreset -nolisten tcp -auth "$dir/auth" -screen 0 1280x1024x24 3>"$dir/number" >"$dir/log" 2>&1 &
server=$!
number=""
read -r number <"$dir/number" || true
if [ -z "$number" ]; then
    echo "private_x_display.sh: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
fi

status=0
DISPLAY=":$number" XAUTHORITY="$dir/auth" "$@" || status=$?
exit "$status"
