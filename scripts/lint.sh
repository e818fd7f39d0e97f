#!/usr/bin/env bash
# The lint gates: shellcheck over the scripts, the layer rule of the includes
# (scripts/check_includes.sh), and clang-tidy with the project's .clang-tidy
# over the game's sources.
#
# clang-tidy takes seconds a file, too long for all of src/ in CI: by default
# it checks the .cpp files of src/ that differ from QV_TIDY_BASE (default
# main; on main itself, the last commit), at most QV_TIDY_MAX of them
# (default 40). `bash scripts/lint.sh --all` checks every file.
# Needs a configured build (compile_commands.json, default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${QV_BUILD:-build}
JOBS=${JOBS:-$(nproc)}
all=0
if [ "${1:-}" = "--all" ]; then all=1; fi

# --- shell scripts --------------------------------------------------------
mapfile -t scripts < <(git ls-files 'scripts/*.sh' '.ci/run')
shellcheck "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts clean"

# --- layers -----------------------------------------------------------------
bash scripts/check_includes.sh

# --- clang-tidy -------------------------------------------------------------
TIDY=${QV_TIDY:-clang-tidy-16}
if [ ! -f "$BUILD/compile_commands.json" ]; then
  echo "tidy: no $BUILD/compile_commands.json (configure the build first)"
  exit 1
fi
# The game's own compile commands: a source built into a test binary as well
# is also listed with the tests' precompiled header, which clang cannot read.
db=$(mktemp -d)
trap 'rm -rf "$db"' EXIT
python3 - "$BUILD/compile_commands.json" "$db/compile_commands.json" <<'PY'
import json, sys
cmds = json.load(open(sys.argv[1]))
json.dump([c for c in cmds if " -o tests/" not in c["command"]],
          open(sys.argv[2], "w"))
PY
if ((all)); then
  mapfile -t files < <(git ls-files 'src/*.cpp')
else
  base=${QV_TIDY_BASE:-main}
  from=$(git merge-base HEAD "$base" 2>/dev/null || echo HEAD~1)
  if [ "$(git rev-parse HEAD)" = "$from" ]; then from=HEAD~1; fi
  mapfile -t files < <(git diff --name-only --diff-filter=d "$from" -- 'src/*.cpp' |
    head -n "${QV_TIDY_MAX:-40}")
fi
# Only files this build compiles (a backend it leaves out has no commands).
mapfile -t files < <(python3 - "$db/compile_commands.json" "${files[@]}" <<'PY'
import json, os, sys
built = {os.path.realpath(c["file"]) for c in json.load(open(sys.argv[1]))}
for f in sys.argv[2:]:
    if os.path.realpath(f) in built:
        print(f)
PY
)
if ((${#files[@]} == 0)); then
  echo "tidy: no changed source files"
  exit 0
fi
start=$(date +%s)
log=$db/tidy.log
if ! printf '%s\n' "${files[@]}" |
  xargs -P "$JOBS" -n 4 "$TIDY" -p "$db" --quiet >"$log" 2>/dev/null; then
  grep -E -A3 'error:' "$log" | head -60
  echo "tidy: findings in the files above (.clang-tidy says what is checked)"
  exit 1
fi
echo "tidy: ${#files[@]} files clean ($(($(date +%s) - start)) s)"
