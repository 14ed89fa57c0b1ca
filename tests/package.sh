#!/bin/sh
# The Debian package: made by CPack from the build tree into a directory of its own, unpacked
# there with dpkg -x and its programs run, checked by lintian, appstreamcli and
# desktop-file-validate; as root it is also installed with dpkg -i (its .VEK type then in the MIME
# database, an editor the default application) and purged again, leaving no file behind.
# Usage: tests/package.sh BUILD_DIR WORK_DIR
set -eu
build=$1
work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli flock desktop-file-validate xdg-mime; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps.sh test installs it)"
done
rm -rf "$work"
mkdir -p "$work"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack ended with an error"; }
deb=$(ls "$work"/yarvo_*_"$(dpkg --print-architecture)".deb) || fail "no yarvo_VERSION_ARCH.deb made"
echo "made $(basename "$deb")"

# Its dependencies are those of the libraries the programs link.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libpng16-16 zlib1g libc6; do
  case "$depends" in *"$lib "*|*"$lib,"*|*"$lib") ;; *) fail "Depends lacks $lib: $depends" ;; esac
done

# The programs run from the unpacked package, and their pages are compressed as Debian wants.
root="$work/root"
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/yarvovga" --version | grep -q '^yarvovga [0-9]' || fail "yarvovga --version"
"$root/usr/bin/yarvo98" --version | grep -q '^yarvo98 [0-9]' || fail "yarvo98 --version"
printf '{ A.VEK  1 X 1 }\r\n*..........\r\n' >"$work/A.VEK"
"$root/usr/bin/yarvo-convert" "$work/A.VEK" "$work/a.pbm" || fail "yarvo-convert A.VEK a.pbm"
[ "$(head -c 2 "$work/a.pbm")" = P4 ] || [ "$(head -c 2 "$work/a.pbm")" = P1 ] || fail "a.pbm is no PBM"
for page in yarvo98 yarvovga yarvo-convert; do
  gzip -t "$root/usr/share/man/man1/$page.1.gz" || fail "$page.1.gz"
done
for entry in yarvo98 yarvovga; do
  [ -f "$root/usr/share/applications/$entry.desktop" ] || fail "no desktop entry $entry.desktop"
  desktop-file-validate "$root/usr/share/applications/$entry.desktop" || fail "desktop-file-validate $entry.desktop"
  grep -q '^MimeType=text/x-yarvo-pattern;' "$root/usr/share/applications/$entry.desktop" \
    || fail "$entry.desktop opens no .VEK file"
done
[ -f "$root/usr/share/mime/packages/yarvo.xml" ] || fail "no MIME type package file"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/yarvo.svg" ] || fail "no icon"

# lintian finds no error (its warnings are shown); AppStream takes the description.
if [ "$(id -u)" = 0 ]; then allow_root=--allow-root; else allow_root=; fi
lintian $allow_root "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
! grep -q '^E:' "$work/lintian.log" || fail "lintian reports errors"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"

if [ "$(id -u)" != 0 ]; then
  echo "not root: the package is not installed on this machine"
  exit 0
fi

# The real installation, one run at a time on this machine, and only where no yarvo package is
# installed already (someone's own is left alone).
lock_dir=/run/lock
[ -d "$lock_dir" ] || lock_dir=/tmp
exec 9>"$lock_dir/yarvo-package-test.lock"
flock 9
if dpkg-query -W -f='${Status}' yarvo 2>/dev/null | grep -q "ok installed"; then
  echo "a yarvo package is installed already: dpkg -i is left out"
  exit 0
fi
# dpkg waits for no one: while apt works elsewhere it is tried again.
dpkg_retrying() {
  n=0
  while ! dpkg "$@" >"$work/dpkg.log" 2>&1; do
    n=$((n + 1))
    if ! grep -q "lock" "$work/dpkg.log" || [ $n -ge 60 ]; then
      cat "$work/dpkg.log"
      return 1
    fi
    sleep 2
  done
}
trap 'dpkg --purge yarvo >/dev/null 2>&1 || true' EXIT
dpkg_retrying -i "$deb" || fail "dpkg -i"
/usr/bin/yarvovga --version | grep -q '^yarvovga [0-9]' || fail "installed yarvovga --version"
/usr/bin/yarvo-convert "$work/A.VEK" "$work/b.pbm" || fail "installed yarvo-convert"
# The file manager's view: the type in the MIME database (its trigger has run), an editor its
# default application.
grep -q '^[0-9]*:text/x-yarvo-pattern:\*\.vek$' /usr/share/mime/globs2 || fail "*.vek is not in the MIME database"
case "$(xdg-mime query default text/x-yarvo-pattern)" in
  yarvo98.desktop|yarvovga.desktop) ;;
  *) fail "the default application of .VEK files: '$(xdg-mime query default text/x-yarvo-pattern)'" ;;
esac
dpkg-query -L yarvo >"$work/files"
dpkg_retrying --purge yarvo || fail "dpkg --purge"
trap - EXIT
while read -r f; do
  if [ -e "$f" ] && [ ! -d "$f" ]; then fail "left after purging: $f"; fi
done <"$work/files"
for d in /usr/share/doc/yarvo /var/lib/dpkg/info/yarvo.list; do
  [ ! -e "$d" ] || fail "left after purging: $d"
done
! grep -q 'x-yarvo-pattern' /usr/share/mime/globs2 || fail "the .VEK type is left in the MIME database"
[ -z "$(xdg-mime query default text/x-yarvo-pattern)" ] || fail "an application is left for .VEK files"
echo "installed with dpkg -i and purged"
