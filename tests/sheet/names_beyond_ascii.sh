#!/usr/bin/env bash
# A table named with letters beyond ASCII, in a folder so named ("Jürgen/Messung Größe.csv"), as
# a table dropped onto the program from a user's folder arrives: mosfet-vi-sheet reads it, writes
# its workbook beside it and names it in a terminal as it is, on every platform (Windows takes
# names as UTF-16, where main's own words are in the ANSI code page). A program built for another platform runs through the
# command given after the two programs (for the Windows build, cmake/wine-run and its folder).
#   names_beyond_ascii.sh <mosfet-vi> <mosfet-vi-sheet> [command that runs them...]
set -euo pipefail
tool=$(realpath "$1")
sheet=$(realpath "$2")
shift 2

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# The runner may run the programs as another user (cmake/wine-run does, started as root): the
# folders and files are everybody's.
chmod 0777 "$folder"
umask 0000
# Every file here is a few kilobytes.
ulimit -f $((8 * 1024))
mkdir "$folder/Jürgen"
cd "$folder/Jürgen"
"$@" "$tool" > /dev/null
mv MOSFET_transistor_vi.csv "Messung Größe.csv"
cd "$folder"

out=$("$@" "$sheet" "Jürgen/Messung Größe.csv" | tr -d '\r')
expected="Wrote Jürgen/Messung Größe.xlsx: 7 curves, 76 rows."
if [ "$out" != "$expected" ]; then
    echo "mosfet-vi-sheet said '$out', not '$expected'" >&2
    exit 1
fi
if [ ! -s "Jürgen/Messung Größe.xlsx" ]; then
    echo "no workbook beside the table: $(find Jürgen -type f | tr '\n' ' ')" >&2
    exit 1
fi
if [ -e "Jürgen/Messung Größe.xlsx.partial" ]; then
    echo "the temporary workbook is left behind" >&2
    exit 1
fi
echo "Jürgen/Messung Größe.xlsx written"

# In a terminal (on Windows a console, which shows characters, not bytes) the name shows as it
# is. The terminal's control sequences are dropped, and with them the blanks, which Wine's
# console draws as cursor moves.
if ! script -qec true /dev/null > /dev/null 2>&1; then
    echo "no terminal to be had here (script): the terminal's words not checked"
    exit 0
fi
printf -v command '%q ' "$@" "$sheet" "Jürgen/Messung Größe.csv"
status=0
raw=$(script -qec "$command" /dev/null < /dev/null) || status=$?
shown=$(printf '%s' "$raw" |
    sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\x1b\][^\x07]*\x07//g' | tr -d '\r ')
if [ "$status" != 0 ] || [[ "$shown" != *"WroteJürgen/MessungGröße.xlsx:7curves,76rows."* ]]; then
    echo "in a terminal mosfet-vi-sheet ended with status $status and showed: $raw" >&2
    exit 1
fi
echo "in a terminal: $expected"
