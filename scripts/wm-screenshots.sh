#!/bin/sh
# The display as a spectator sees it under a real window manager: openbox on a virtual
# screen, the demo show at fixed moments of its first day, one picture of the whole
# screen per moment, screen size and language (the window's frame and title bar, the
# floating windows and whatever else stands on the screen included).
# usage: scripts/wm-screenshots.sh STAGE_DIR OUT_DIR [WIDTHxHEIGHT ...]
# Needs Xvfb, openbox, xwd (x11-apps) and python3.
set -eu
stage=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
shift 2
sizes=${*:-1920x1080 1280x720}
work=$(mktemp -d)
pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/data"
export SVIEWER_DATA_DIR="$work/data"
day=2026-12-13
# A 24-bit screen dump (xwd's ZPixmap, 32 bits a pixel) as PNG, with the standard library.
cat >"$work/xwd2png.py" <<'PY'
import struct, sys, zlib
data = sys.stdin.buffer.read()
h = struct.unpack(">25I", data[:100])
header_size, width, height = h[0], h[4], h[5]
bits_per_pixel, bytes_per_line, ncolors = h[11], h[12], h[19]
red_mask, green_mask, blue_mask = h[14], h[15], h[16]
if bits_per_pixel != 32:
    sys.exit("only 32 bits a pixel")
shift = lambda mask: (mask & -mask).bit_length() - 1
rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)
little = h[7] == 0  # byte order: LSBFirst
pixels = data[header_size + 12 * ncolors:]
rows = bytearray()
for y in range(height):
    line = pixels[y * bytes_per_line:y * bytes_per_line + 4 * width]
    values = struct.unpack(("<" if little else ">") + "%dI" % width, line)
    rows.append(0)
    for v in values:
        rows += bytes(((v >> rs) & 255, (v >> gs) & 255, (v >> bs) & 255))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
with open(sys.argv[1], "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))
PY
"${SHOWSIM:-$stage/sviewer-showsim}" create --date "$day" "$work/show" >/dev/null 2>&1

shoot() { # name moment language extra
    cat >"$work/viewer.svcfg" <<XML
<?xml version="1.0" standalone="yes"?>
<settings>
  <Common>
    <DBPath>$work/show</DBPath>
  </Common>
  <Viewer>
    <Language>$3</Language>
    <ResultByTimeTable>true</ResultByTimeTable>
    <Design><Template>$stage/templates/Arena dark.svclr</Template></Design>
    $4
  </Viewer>
</settings>
XML
    "$stage/sviewer" "$work/viewer.svcfg" "/DATETIME:$day $2" >/dev/null 2>&1 &
    viewer=$!
    # The first refresh, the floating windows and the end of the full-screen hint.
    sleep "${SETTLE:-14}"
    xwd -root -silent | python3 "$work/xwd2png.py" "$out/$1.png"
    kill "$viewer" 2>/dev/null || true
    wait "$viewer" 2>/dev/null || true
}

display=97
for size in $sizes; do
    display=$((display + 1))
    Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    pids="$pids $!"
    sleep 1
    export DISPLAY=":$display"
    openbox >/dev/null 2>&1 &
    pids="$pids $!"
    sleep 1
    for language in de en; do
        shoot "$size-$language-five-judges" 11:10:00 "$language" ""
        shoot "$size-$language-team" 11:40:00 "$language" ""
        shoot "$size-$language-jumpoff" 14:40:00 "$language" ""
        shoot "$size-$language-scoreboard" 13:10:00 "$language" "<ShowScoreboard>true</ShowScoreboard>"
    done
done
