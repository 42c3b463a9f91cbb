#!/usr/bin/env bash
# Runs mosfet-vi on the benchmark workload (19 curves, 410,180 rows, 67.4 MB) in a scratch
# folder and checks that the curve table is byte for byte the one it has always been, and so is
# the SPICE deck of the family (mosfet-vi --spice), on every platform: a tool built for another one runs through the command given after it (for the
# Windows build, cmake/wine-run and its folder).
#   same_table_bytes.sh <path to mosfet-vi> [command that runs it...]
set -euo pipefail
tool=$(realpath "$1")
shift
expected=d1e72de952c2d8f558e3624157bf2deca6db99719c4cd9aba0e8892ea6e7703f
expected_deck=615d1ff9fd5216355d41cdfc09bc10aa20af392f4a4ef704ad274b25b2cd3861

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# The runner may run the tool as another user (cmake/wine-run does, started as root): the
# folder and the parameter file are everybody's.
chmod 0777 "$folder"
umask 0000
cd "$folder"
printf '%s\r\n' "benchmark workload" \
    "2.0                      ," "100.0                    ," "0.0008                   ," \
    "0.5                      ," "18                       ," "0.0001                   ," \
    "50.0                     ," "" > MOSFET_input_data.txt
# The table is 67.4 MB; no file may pass 72 MiB, so a sweep that no longer ends fails in seconds
# (the tool reports the full disk) instead of filling it.
ulimit -f $((72 * 1024))
"$@" "$tool" > /dev/null
actual=$(sha256sum MOSFET_transistor_vi.csv | cut -d' ' -f1)
if [ "$actual" != "$expected" ]; then
    echo "workload table changed: sha256 $actual, expected $expected" >&2
    exit 1
fi
echo "workload table: $(wc -c < MOSFET_transistor_vi.csv) bytes, unchanged"
"$@" "$tool" --spice > workload_deck.cir
actual=$(sha256sum workload_deck.cir | cut -d' ' -f1)
if [ "$actual" != "$expected_deck" ]; then
    echo "workload deck changed: sha256 $actual, expected $expected_deck" >&2
    exit 1
fi
echo "workload deck: $(wc -c < workload_deck.cir) bytes, unchanged"
