#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it: the file list against what
# the tree says must be installed (every run-time file there, nothing else: nothing from the
# build folder, the tests or the benchmarks), lintian without errors, the desktop entry and
# the AppStream metadata through their validators, the service unit through systemd, the
# manual page through man. The test command runs it at its end.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(bash scripts/package.sh | tail -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

echo "== file list of $deb"
dpkg-deb -x "$deb" "$work/root"
(cd "$work/root" && find . -type f -o -type l | sed 's|^\.||' | LC_ALL=C sort) >"$work/actual"
{
  for program in sviewer sviewer-showsim sviewer-db; do echo "/usr/bin/$program"; done
  for dir in templates help styles history; do
    (cd "$dir" && find . -type f | sed "s|^\.|/usr/share/sviewer/$dir|")
  done
  echo /usr/share/sviewer/feed.schema.json
  for domain_dir in locale/*/*/; do
    lang=$(basename "$(dirname "$domain_dir")")
    ls "$domain_dir"*.po >/dev/null 2>&1 && echo "/usr/share/sviewer/locale/$lang/LC_MESSAGES/$(basename "$domain_dir").mo"
  done
  echo /usr/share/applications/de.zq_turnier.sviewer.desktop
  echo /usr/share/metainfo/de.zq_turnier.sviewer.metainfo.xml
  echo /usr/share/icons/hicolor/scalable/apps/sviewer.svg
  for size in 16 32 48 64 128 256; do echo "/usr/share/icons/hicolor/${size}x${size}/apps/sviewer.png"; done
  echo /usr/share/man/man1/sviewer.1.gz
  echo /usr/share/doc/sviewer/changelog.gz
  echo /usr/share/doc/sviewer/copyright
  echo "/lib/systemd/system/sviewer-headless@.service"
} | LC_ALL=C sort >"$work/expected"
if ! diff -u "$work/expected" "$work/actual"; then
  fail "the package's files differ from what must be installed (- missing, + not wanted)"
fi

echo "== package fields"
dpkg-deb -f "$deb" Package Version Depends
version=$(sed -n 's/^project(SViewer VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not the project's $version"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "dependencies not computed from the libraries"

echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

echo "== desktop entry, AppStream metadata"
desktop-file-validate "$work/root/usr/share/applications/de.zq_turnier.sviewer.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/de.zq_turnier.sviewer.metainfo.xml" || fail "metainfo"

echo "== service unit"
# Verified as installed, but with the program where the package was unpacked (this machine
# need not have it in /usr/bin) and without asking man for the manual page.
mkdir "$work/unit"
sed "s|/usr/bin/sviewer|$work/root/usr/bin/sviewer|" "$work/root/lib/systemd/system/sviewer-headless@.service" \
  >"$work/unit/sviewer-headless@.service"
if ! (cd "$work/unit" && systemd-analyze verify --man=no ./sviewer-headless@show.service); then
  fail "systemd-analyze verify"
fi

echo "== manual page"
man_out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/sviewer.1.gz" 2>&1 >/dev/null || true)
[ -z "$man_out" ] || fail "man reports: $man_out"
for option in --headless --screenshot --dump-each /DATETIME SVIEWER_DATA_DIR; do
  zcat "$work/root/usr/share/man/man1/sviewer.1.gz" | sed 's/\\-/-/g' | grep -q -- "$option" || fail "man page lacks $option"
done

[ "$failed" -eq 0 ] && echo "package checks passed: $deb"
exit "$failed"
