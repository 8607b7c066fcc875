#!/bin/sh
# Runs an attack test. Its node process opens thousands of sockets (the silent connections of a flood), so its soft
# limit of open files goes up to the hard one first, as a service's usually is not: a machine whose shell starts with
# 1,024 would fail the attack for the client's own want of files, not the server's.
ulimit -Sn "$(ulimit -Hn)" 2>/dev/null || true
exec "$@"
