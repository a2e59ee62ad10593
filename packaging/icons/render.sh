#!/usr/bin/env bash
# Renders sviewer.svg into the PNG sizes of the hicolor theme (sviewer-SIZE.png here).
# Run by hand after a change to the SVG; the PNGs are kept in the tree so that the
# package build needs no renderer. Headless Chromium draws the SVG on a canvas of each
# size (its screenshots stop at 128 pixels), and the page prints the PNGs as data URLs.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes="16 32 48 64 128 256"
cat >"$work/render.html" <<HTML
<html><body><script>
const picture = new Image();
picture.onload = () => {
  document.body.textContent = "$sizes".split(" ").map(size => {
    const canvas = document.createElement("canvas");
    canvas.width = canvas.height = size;
    canvas.getContext("2d").drawImage(picture, 0, 0, size, size);
    return size + " " + canvas.toDataURL("image/png");
  }).join("\n");
};
picture.src = "data:image/svg+xml;base64,$(base64 -w0 sviewer.svg)";
</script></body></html>
HTML
chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$work/chromium" \
  --virtual-time-budget=5000 --dump-dom "file://$work/render.html" 2>/dev/null |
  grep -o '[0-9]* data:image/png;base64,[A-Za-z0-9+/=]*' |
  while read -r size url; do
    echo "${url#data:image/png;base64,}" | base64 -d >"sviewer-$size.png"
  done
for size in $sizes; do [ -s "sviewer-$size.png" ] || { echo "no picture of $size pixels" >&2; exit 1; }; done
