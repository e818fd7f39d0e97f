#!/usr/bin/env bash
# The page's data package: the native build's resources at /res, the plain
# tables at /project (read in development mode), and the game's fonts at the
# places the game looks for them, the CJK font cut down to the characters the
# tables, screens and texts use.
#   bash scripts/web/package.sh RESOURCE_DIR OUT_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
RES=$1
OUT=$2
STAGE=$OUT/stage
rm -rf "$STAGE"
mkdir -p "$STAGE/fonts/dejavu" "$STAGE/fonts/wqy" "$STAGE/fonts/materialdesignicons-webfont"

# shellcheck source=scripts/web/need.sh
source scripts/web/need.sh
need fonttools

# Every character the game can show: the tables, the data files and the
# code's own texts, plus printable ASCII and Latin-1.
chars=$STAGE/chars.txt
python3 - "$chars" Assets/Game/Config Assets/Game/Resources src <<'PY'
import os, sys
out, roots = sys.argv[1], sys.argv[2:]
seen = set(chr(c) for c in range(0x20, 0x7f)) | set(chr(c) for c in range(0xa0, 0x100))
for root in roots:
    for d, _, files in os.walk(root):
        for f in files:
            if not f.endswith((".csv", ".json", ".txt", ".cpp", ".h")):
                continue
            with open(os.path.join(d, f), encoding="utf-8", errors="ignore") as fh:
                seen.update(ch for ch in fh.read() if ord(ch) >= 0x80)
with open(out, "w", encoding="utf-8") as fh:
    fh.write("".join(sorted(seen)))
PY
subset() {  # subset FONT OUT [extra pyftsubset options]
  local font=$1 out=$2
  shift 2
  pyftsubset "$font" --text-file="$chars" --output-file="$out" --layout-features='*' \
    --no-hinting --desubroutinize "$@" 2>/dev/null
}
subset /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$STAGE/fonts/dejavu/DejaVuSans.ttf"
# The collection's first face, as one font under the name the game looks for.
subset /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$STAGE/fonts/wqy/wqy-microhei.ttc" --font-number=0
cp /usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf \
  "$STAGE/fonts/materialdesignicons-webfont/"

python3 /usr/share/emscripten/tools/file_packager.py "$OUT/quivra.data" \
  --preload "$RES@/res" "$STAGE/fonts@/usr/share/fonts/truetype" \
  "Assets/Game/Config@/project/Assets/Game/Config" \
  --js-output="$OUT/quivra.data.js" --no-node >"$STAGE/packager.log" 2>&1 ||
  { cat "$STAGE/packager.log"; exit 1; }
echo "web: data package $(stat -c %s "$OUT/quivra.data") bytes ($(wc -m <"$chars") characters in the fonts)"
