#!/usr/bin/env bash
# Installs the built editor into a staging folder as the package lays it out, checks
# the installed files with the desktop's own validators, packs the Debian package,
# looks into it and has lintian check it, and starts the installed program to see
# that it comes up from there.
# Usage: check-install.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

source_dir=$1
build_dir=$2

stage=$(mktemp -d "$build_dir/install-check.XXXXXX")
# lintian and the program keep their temporary files in the stage, which goes with them.
mkdir -m 700 "$stage/tmp"
export TMPDIR=$stage/tmp XDG_RUNTIME_DIR=$stage/tmp
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$stage"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR=$stage cmake --install "$build_dir" --prefix /usr >/dev/null
root=$stage/usr

# The menu entry's file name in the sources is the application id.
desktop_source=$(echo "$source_dir"/packaging/*.desktop)
app_id=$(basename "$desktop_source" .desktop)
desktop=$root/share/applications/$app_id.desktop
metainfo=$root/share/metainfo/$app_id.metainfo.xml
mime=$root/share/mime/packages/$app_id.xml
help="Quorvane Editor Help.html"
doc=share/doc/quorvane-editor

for file in bin/quorvane-editor bin/quorvane-state "share/quorvane-editor/$help" \
    "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
    "share/mime/packages/$app_id.xml" share/man/man1/quorvane-editor.1.gz \
    share/man/man1/quorvane-state.1.gz share/bash-completion/completions/quorvane-state \
    $doc/README.md $doc/copyright $doc/changelog.gz $doc/docs/screenshot.png; do
    [ -f "$root/$file" ] || fail "not installed: $file"
done

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"

exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = "quorvane-editor %f" ] || fail "the menu entry runs '$exec_line'"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ "$icon" = "$app_id" ] || fail "the menu entry shows icon '$icon'"
# "Open With" offers the editor for exactly the types that the MIME file defines.
defined=$(sed -n 's/^ *<mime-type type="\([^"]*\)">$/\1;/p' "$mime" | tr -d '\n')
offered=$(sed -n 's/^MimeType=//p' "$desktop")
[ -n "$defined" ] && [ "$offered" = "$defined" ] ||
    fail "the menu entry's MimeType=$offered differs from the MIME file's types $defined"

# A theme uses an icon only at the size its folder names: read it from the PNG header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }'
}
sizes=0
for source_icon in "$source_dir"/src/resources/icons/hicolor/*/quorvane-editor.png; do
    size=$(basename "$(dirname "$source_icon")")
    installed=$root/share/icons/hicolor/$size/apps/$icon.png
    [ -f "$installed" ] || fail "icon not installed: $installed"
    [ "$(png_size "$installed")" = "$size" ] || fail "$installed is $(png_size "$installed")"
    sizes=$((sizes + 1))
done
[ "$sizes" -gt 0 ] || fail "no icons under src/resources/icons/hicolor"

# The program looks for its help at a path relative to its own folder, kept in its
# binary as a UTF-16 string: with the zero bytes dropped it reads as plain text.
relative_help="/../share/quorvane-editor/$help"
[ -f "$root/bin$relative_help" ] || fail "no help at bin$relative_help"
tr -d '\000' <"$root/bin/quorvane-editor" | grep -aFc -- "$relative_help" >/dev/null ||
    fail "the installed program does not look for its help at bin$relative_help"

# The Debian package holds exactly the installed files, and its dependencies, found by
# dpkg-shlibdeps, name Qt's widgets and the platform plugins that Qt loads unseen.
# cpack first builds what is out of date, which after the build is nothing.
cpack --config "$build_dir/CPackConfig.cmake" -B "$stage/package" >/dev/null
deb=$(echo "$stage"/package/quorvane-editor_*.deb)
diff <(cd "$stage" && find usr -type f | sort) \
    <(dpkg-deb -c "$deb" | sed -n 's#^-[^.]* \./##p' | sort) ||
    fail "the package's files differ from the installed ones"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 qt6-qpa-plugins; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "the package does not depend on $package"
done
version=$(dpkg-deb -f "$deb" Version)
changelog_version=$(zcat "$root/$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$version" ] ||
    fail "the changelog's latest entry is $changelog_version, the package $version"

# Debian's own checker: every error and warning fails, informational tags do not.
lintian_status=0
lintian --fail-on error,warning "$deb" >"$stage/lintian.log" 2>&1 || lintian_status=$?
echo "lintian $(basename "$deb"), exit status $lintian_status:"
cat "$stage/lintian.log"
[ "$lintian_status" -eq 0 ] && ! grep -Eq '^[EW]: ' "$stage/lintian.log" ||
    fail "lintian reports errors or warnings"

# main() shows the window before it enters the event loop: still running after a few
# seconds means it came up from the installed files.
log=$stage/run.log
QT_QPA_PLATFORM=offscreen "$root/bin/quorvane-editor" >"$log" 2>&1 &
pid=$!
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    pid=
    cat "$log" >&2
    fail "the installed program ended with status $status within 3 s"
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
cat "$log"
