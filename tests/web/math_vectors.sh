#!/bin/sh
# The math vector tables as the browser build compiled them (scripts/web
# builds build/web-build/bin/math_vectors_test.js), run by node. Skips (77)
# without that build.
node="${1:?usage: math_vectors.sh NODE PROGRAM.js}"
program="${2:?usage: math_vectors.sh NODE PROGRAM.js}"
if [ ! -f "$program" ]; then
  echo "skipped: needs $program (./scripts/web builds it)"
  exit 77
fi
exec "$node" "$program"
