#!/bin/sh
# Runs a test program of the sanitized build. LeakSanitizer's exit-time scan
# stops every thread from a tracer process of its own, and that tracer now and
# then crashes ("Tracer caught signal") after every case has passed: the scan
# failed, not the program. Such a run is run once more; any other outcome
# stands as it is.
output=$(mktemp) || exit 1
trap 'rm -f "$output"' EXIT
"$@" >"$output" 2>&1
status=$?
if [ "$status" -ne 0 ] && grep -q "^Tracer caught signal" "$output"; then
  echo "The leak scan's tracer crashed; running again: $*" >&2
  "$@"
  exit $?
fi
cat "$output"
exit "$status"
