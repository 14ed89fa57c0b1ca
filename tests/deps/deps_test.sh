#!/bin/sh
# Runs scripts/deps.sh with dpkg-query, apt-get and sudo replaced by stand-ins on PATH: every
# package counts as installed except those in $MISSING, apt-get writes what it was asked into
# calls.log, and its simulation removes the packages in $REMOVES.
# Usage: deps_test.sh DEPS_SH WORK_DIR
set -e
deps=$1
work=$2
rm -rf "$work"
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
for p in $MISSING; do [ "$p" = "$3" ] && exit 1; done
printf 'install ok installed'
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$CALLS"
case " $* " in
  *" -s "*) for p in $REMOVES; do echo "Remv $p [1.0]"; done; echo "Inst something" ;;
esac
EOF
cat >"$work/bin/sudo" <<'EOF'
#!/bin/sh
exec "$@"
EOF
chmod +x "$work/bin/"*
failures=0
# check NAME KIND MISSING REMOVES STATUS OUTPUT_PATTERN CALLS_PATTERN (a pattern "-" expects none)
check() {
  calls="$work/$1.calls"
  : >"$calls"
  set +e
  out=$(PATH="$work/bin:$PATH" MISSING="$3" REMOVES="$4" CALLS="$calls" TMPDIR="$work" sh "$deps" "$2" 2>&1)
  status=$?
  set -e
  problem=""
  [ "$status" = "$5" ] || problem="ended with $status, not $5"
  if [ "$6" = "-" ]; then
    [ -z "$out" ] || problem="$problem; said: $out"
  else
    printf '%s' "$out" | grep -q -- "$6" || problem="$problem; said \"$out\", not \"$6\""
  fi
  if [ "$7" = "-" ]; then
    [ ! -s "$calls" ] || problem="$problem; called: $(cat "$calls")"
  else
    grep -q -- "$7" "$calls" || problem="$problem; called \"$(cat "$calls")\", not \"$7\""
  fi
  if [ -n "$problem" ]; then
    echo "FAIL $1: $problem"
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}
check everything-there test "" "" 0 - -
check full-fontforge test "fontforge-nox" "" 0 - -
check gui-less-fontforge test "fontforge" "" 0 - -
check no-fontforge test "fontforge fontforge-nox" "" 0 "Installing: fontforge-nox" \
  "install -y -qq --no-install-recommends --no-remove fontforge-nox"
check only-missing build "libpng-dev fontforge fontforge-nox" "" 0 "Installing: libpng-dev$" \
  "install -y -qq --no-install-recommends --no-remove libpng-dev$"
check conflict test "fontforge-nox fontforge xvfb" "fontforge unifont-bin" 1 \
  "^Not installing xvfb fontforge-nox: apt would remove fontforge unifont-bin to make room; nothing was changed" "-s install"
# A conflict found stops before the real install: the only calls are the update and the simulation.
if grep -q -- "install -y" "$work/conflict.calls"; then
  echo "FAIL conflict: installed after all"
  failures=$((failures + 1))
fi
ls "$work"/yarvo-deps.* >/dev/null 2>&1 && { echo "FAIL: a log was left behind"; failures=$((failures + 1)); }
exit $((failures > 0))
