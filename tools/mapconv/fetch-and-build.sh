#!/usr/bin/env bash
# Rebuilds the default map set (stationdir/MAPS/*.MAP) and its map list
# (stationdir/MAPLIST.USA and MAPLIST.VEM) from public-domain boundary data:
# Natural Earth through the npm package world-atlas and US Census boundaries
# through us-atlas. Run it by hand when the maps should change; the build
# never fetches anything. Needs node and npm.
#
#   tools/mapconv/fetch-and-build.sh [SCRATCH_DIR]
#
# SCRATCH_DIR (default: a new temporary folder) receives the npm packages.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
top="$(cd "$here/../.." && pwd)"
scratch="${1:-$(mktemp -d -t vemo-mapconv.XXXXXX)}"
mkdir -p "$scratch"
echo "Fetching world-atlas and us-atlas into $scratch"
(cd "$scratch" && npm install --no-audit --no-fund --no-save world-atlas@2 us-atlas@3 >/dev/null)
node "$here/mapconv.js" "$scratch/node_modules/world-atlas" "$scratch/node_modules/us-atlas" "$top/stationdir"
echo "Maps written to $top/stationdir/MAPS; check them with tools/mapconv/preview.js"
