# Shared by the scripts; sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Whatever is slow to make lives outside the checkout, so that all worktrees share it.
CACHE=${QZ_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quazelkit}

say() { printf '==> %s\n' "$*" >&2; }

fail() {
    printf 'error: %s\n' "$*" >&2
    exit 1
}

# once FOLDER FUNCTION: has FUNCTION fill FOLDER unless that was done before. Concurrent callers
# wait for the first, and an interrupted attempt is started afresh.
once() {
    local folder=$1 fill=$2
    [ ! -e "$folder/.complete" ] || return 0
    mkdir -p "$(dirname "$folder")"
    (
        flock 8
        [ ! -e "$folder/.complete" ] || exit 0
        rm -rf "$folder"
        mkdir "$folder"
        "$fill" "$folder" 8>&-
        touch "$folder/.complete"
    ) 8>"$folder.lock"
}
