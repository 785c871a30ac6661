#!/usr/bin/env bash
# setup-data and the ODBC driver its data sources name: registered where it is
# missing and can be, left alone where it is there, and a clear stop where it
# can be neither, before any data source is registered on it.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
failures=0
passed=0

fail() {
  echo "FAIL: $1" >&2
  failures=$((failures + 1))
}

pass() {
  echo "ok: $1"
  passed=$((passed + 1))
}

# A driver manager of its own for each case: ODBCSYSINI for the drivers,
# ODBCINI for the user data sources.
new_case() {
  local dir="$scratch/$1"
  mkdir -p "$dir/data"
  : > "$dir/odbcinst.ini"
  chmod -R a+rwX "$dir"
  echo "$dir"
}

setup() {
  local dir=$1
  shift
  env ODBCSYSINI="$dir" ODBCINI="$dir/user.ini" "$@" "$root/deskset" setup-data "$dir/data" \
    >"$dir/out" 2>"$dir/err"
}

# A missing driver is registered from the package's entry, and the data
# sources then go on it.
dir=$(new_case missing)
if setup "$dir" && ODBCSYSINI="$dir" odbcinst -q -d -n SQLite3 >/dev/null 2>&1 &&
    grep -q '^Driver=SQLite3' "$dir/user.ini" && grep -q 'Registered ODBC driver SQLite3' "$dir/out"; then
  pass "a missing driver is registered"
else
  fail "a missing driver is registered: $(cat "$dir/err")"
fi

# A second run finds it there and leaves the drivers file as it is.
before=$(md5sum < "$dir/odbcinst.ini")
if setup "$dir" && [[ "$(md5sum < "$dir/odbcinst.ini")" == "$before" ]] &&
    ! grep -q 'Registered ODBC driver' "$dir/out"; then
  pass "a registered driver is left alone"
else
  fail "a registered driver is left alone: $(cat "$dir/out" "$dir/err")"
fi

# Where the drivers file cannot be written (here a folder stands in its
# place, which no user can write as a file), setup-data stops with the command
# that registers it, and registers no data source on a driver that is not there.
dir=$(new_case unwritable)
rm -f "$dir/odbcinst.ini"
mkdir "$dir/odbcinst.ini"
if setup "$dir"; then
  fail "an unregistrable driver stops setup-data: it exited 0"
elif grep -q 'odbcinst -i -d -f /usr/share/sqliteodbc/unixodbc.ini' "$dir/err" && [[ ! -e "$dir/user.ini" ]] &&
    [[ -z "$(ls -A "$dir/data")" ]]; then
  pass "an unregistrable driver stops setup-data with the way to register it"
else
  fail "an unregistrable driver stops setup-data with the way to register it: $(cat "$dir/err")"
fi

echo "$passed passed, $failures failed"
((failures == 0))
