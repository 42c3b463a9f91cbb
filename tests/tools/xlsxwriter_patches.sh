#!/usr/bin/env bash
# tools/build-xlsxwriter applies the patches of packaging/libxlsxwriter/ exactly or stops: on a
# stand-in source made of what each patch expects to find (its context and removed lines), every
# patch applies; with the last line of a patch's last hunk changed, as a new version of the
# library might have it (a line of context that patch's fuzz would let go), the build stops with
# status 1, names the patch and installs nothing.
#
#   xlsxwriter_patches.sh PROJECT_ROOT
set -euo pipefail
root=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

patches=("$root"/packaging/libxlsxwriter/*.patch)
[ -f "${patches[0]}" ] || fail "no patch in packaging/libxlsxwriter"
# The file a patch changes (the first it names).
patched_file() { sed -n 's/^--- a\/\([^[:space:]]*\).*/\1/p' "$1" | head -1; }

# The files the patches expect: their hunks' context and removed lines at the lines each hunk
# names, other lines between them.
make_source() {
    local folder=$1 patch file
    mkdir -p "$folder/debian"
    printf 'libxlsxwriter (9.9.9-1) unstable; urgency=medium\n\n  * Stand-in.\n\n -- %s\n' \
        'Nobody <nobody@example.org>  Thu, 01 Jan 2026 00:00:00 +0000' > "$folder/debian/changelog"
    for patch in "${patches[@]}"; do
        for file in $(sed -n 's/^--- a\/\([^[:space:]]*\).*/\1/p' "$patch"); do
            mkdir -p "$(dirname "$folder/$file")"
        done
        awk -v folder="$folder" '
            /^--- a\// { file = folder "/" substr($2, 3); hunk = 0; lines = 0; next }
            /^\+\+\+ / { next }
            /^@@ / {
                hunk = 1; split(substr($2, 2), at, ",")
                while (lines < at[1] - 1) { print "/* a line of the library */" >> file; lines++ }
                next }
            hunk && /^[ -]/ { print substr($0, 2) >> file; lines++ }' "$patch"
    done
}

# As expected: every patch applies, its first removed line is gone; the build goes on (and stops
# later, the stand-in being no library) with no word of a patch.
make_source "$scratch/fits"
status=0
"$root/tools/build-xlsxwriter" "$scratch/prefix-fits" --target linux --source "$scratch/fits" \
    > /dev/null 2> "$scratch/fits.err" || status=$?
[ "$status" -ne 0 ] || fail "the stand-in source built"
! grep -q 'does not apply' "$scratch/fits.err" ||
    fail "a patch did not apply: $(cat "$scratch/fits.err")"
for patch in "${patches[@]}"; do
    removed=$(sed -n '/^@@ /,$ s/^-\(.*\)/\1/p' "$patch" | head -1)
    file=$(patched_file "$patch")
    ! grep -qxF -- "$removed" "$scratch/prefix-fits.work/source/libxlsxwriter-given/$file" ||
        fail "${patch##*/}: '$removed' is still in $file"
done

# The last line of a patch's last hunk changed: the build stops at that patch, loudly, and
# installs nothing.
for patch in "${patches[@]}"; do
    name=${patch##*/}
    rm -rf "$scratch/changed" "$scratch/prefix-changed" "$scratch/prefix-changed.work"
    make_source "$scratch/changed"
    last=$(tail -1 "$patch" | cut -c2-)
    file=$(sed -n 's/^--- a\/\([^[:space:]]*\).*/\1/p' "$patch" | tail -1)
    at=$(grep -nxF -- "$last" "$scratch/changed/$file" | tail -1 | cut -d: -f1)
    awk -v at="$at" 'NR == at { $0 = $0 " /* changed */" } 1' \
        "$scratch/changed/$file" > "$scratch/changed.tmp"
    mv "$scratch/changed.tmp" "$scratch/changed/$file"
    status=0
    "$root/tools/build-xlsxwriter" "$scratch/prefix-changed" --target linux \
        --source "$scratch/changed" > /dev/null 2> "$scratch/changed.err" || status=$?
    [ "$status" -eq 1 ] || fail "$name on a changed source: status $status, not 1"
    grep -q "ERROR: packaging/libxlsxwriter/$name does not apply to libxlsxwriter 9.9.9-1" \
        "$scratch/changed.err" || fail "$name on a changed source said: $(cat "$scratch/changed.err")"
    [ ! -e "$scratch/prefix-changed/lib" ] && [ ! -e "$scratch/prefix-changed/source-version" ] ||
        fail "$name on a changed source: something was installed"
done
echo "every patch applies exactly, and a source it no longer fits stops the build"
