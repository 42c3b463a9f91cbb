#!/usr/bin/env bash
# The plot command against tables the tool really writes: the default family (a picture that is
# not blank, on white, labelled, with a dashed Bound curve, a key no wider than its labels, and
# the one the README shows), no curves, currents with three-digit exponents, "****" gate
# voltages named from the parameter file as the tool reads it (and where the tool is found), the
# implied-decimal trap in the title, a long title wrapped inside the picture, thinning of long
# and wide tables, --help and --version, and the failures it must name.
#   plot_curves_test.sh <mosfet-vi> <plot command> <README picture> <version>
# Exit 77 (skipped) when gnuplot is not installed.
set -uo pipefail
export LC_ALL=C
tool=$(realpath "$1")
plot=$(realpath "$2")
readme_picture=$(realpath "$3")
version=$4
# The plot command reads the parameter file through this tool unless a case says otherwise.
export MOSFET_VI=$tool
# No file that the tool, the plot command or gnuplot writes here comes near 64 MiB, and none of
# them takes near a minute of processor time: a sweep that no longer ends fails at those bounds
# instead of filling the disk or running until the time-out.
ulimit -f $((64 * 1024))
ulimit -t 60

if ! command -v gnuplot > /dev/null; then
    echo "SKIPPED: gnuplot is not installed (tools/install-deps installs gnuplot-nox)"
    exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
trap 'exit 1' TERM
passed=0
failed=0

check() { # check <what> <command...>: one named check
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $what" >&2
    fi
}

# write_parameters <folder> <seven number fields>: the folder's parameter file holds them.
write_parameters() {
    local folder=$1
    shift
    {
        printf 'edited by hand\r\n'
        printf '%-25s,\r\n' "$@"
        printf '\r\n'
    } > "$folder/MOSFET_input_data.txt"
}

# A fresh folder holding the table the tool writes for the given seven number fields (none: the
# defaults); prints the folder. A tool that fails here leaves nothing to draw: the test ends.
table_for() {
    local folder
    folder=$(mktemp -d "$scratch/case.XXXX")
    [ $# -eq 0 ] || write_parameters "$folder" "$@"
    if ! (cd "$folder" && "$tool" > /dev/null); then
        echo "FAILED: mosfet-vi could not write the table for: ${*:-the defaults}" >&2
        kill -TERM $$
    fi
    echo "$folder"
}

# The pixels of a PNG as "red green blue" lines, row by row, read back by gnuplot itself.
pixels() {
    gnuplot -e "set table '$2'; plot '$1' binary filetype=png with rgbimage; unset table" &&
        awk '$1 !~ /^#/ && NF >= 5 { print $3, $4, $5 }' "$2"
}

# At least n colours, each on at least 200 pixels: axes, text and every curve drawn.
colours_at_least() {
    local n=$1 found
    found=$(pixels "$2" "$scratch/dump" | sort | uniq -c | awk '$1 >= 200' | wc -l)
    [ "$found" -ge "$n" ] || { echo "only $found colours in $2" >&2; return 1; }
}

# The two pictures differ in at most 1 pixel in 1000 (a font update may move a few pixels).
nearly_same_picture() {
    pixels "$1" "$scratch/dump1" > "$scratch/a" && pixels "$2" "$scratch/dump2" > "$scratch/b" &&
        [ "$(wc -l < "$scratch/a")" -eq "$(wc -l < "$scratch/b")" ] &&
        paste -d' ' "$scratch/a" "$scratch/b" |
        awk '$1 != $4 || $2 != $5 || $3 != $6 { d++ } END { exit !(d * 1000 <= NR) }'
}

quietly_in() { # quietly_in <folder> <command...>: it succeeds there and writes nothing on stderr
    local folder=$1
    shift
    (cd "$folder" && "$@" > "$scratch/out" 2> "$scratch/err") && [ ! -s "$scratch/err" ]
}
runs_ok() { # runs_ok <folder> <args...>: the plot command succeeds quietly there
    local folder=$1
    shift
    quietly_in "$folder" "$plot" "$@"
}

fails_with() { # fails_with <message> <args...>: exit status 1, the message on stderr, no picture
    local message=$1
    shift
    (cd "$scratch/failures" && "$plot" "$@" > "$scratch/out" 2> "$scratch/err")
    local status=$?
    [ $status -eq 1 ] && grep -qF "$message" "$scratch/err" && [ ! -s "$scratch/out" ] &&
        [ -z "$(find "$scratch/failures" -name '*.png' -o -name '*.svg')" ]
}

svg_has() { grep -qF "$2" "$1"; }
# The x where the SVG's text <label> starts (the translate before it).
svg_text_x() { grep -B1 -F "<text>$2</text>" "$1" | sed -n 's/.*translate(\([0-9.]*\),.*/\1/p' | head -n 1; }
# within <low> <value> <high>, as decimal numbers
within() { awk -v lo="$1" -v v="$2" -v hi="$3" 'BEGIN { exit !(v != "" && lo <= v + 0 && v + 0 <= hi) }'; }
# Blank columns right of the last pixel that is not nearly white, in a PNG 1200 pixels wide.
png_right_margin() {
    pixels "$1" "$scratch/dump" > /dev/null &&
        awk '$1 !~ /^#/ && NF >= 5 && ($3 < 200 || $4 < 200 || $5 < 200) && $1 > m { m = $1 }
             END { print 1199 - m }' "$scratch/dump"
}
# The blank columns left and right of what is not nearly white in the top <rows> rows of a PNG
# 1200 by 800 pixels (gnuplot's table counts rows from the bottom).
png_top_margins() {
    pixels "$1" "$scratch/dump" > /dev/null &&
        awk -v rows="$2" '
            $1 !~ /^#/ && NF >= 5 && $2 >= 800 - rows && ($3 < 200 || $4 < 200 || $5 < 200) {
                if (!seen++ || $1 < left) left = $1
                if ($1 > right) right = $1
            }
            END { print (seen ? left : 1200), (seen ? 1199 - right : 1200) }' "$scratch/dump"
}
# The key's labels of curves in an SVG ("2.0 V", "**** V"), in order, each followed by "|".
key_labels() { sed -n 's/^\t*<text>\(-\{0,1\}[0-9.*]* V\)<\/text>$/\1/p' "$1" | tr '\n' '|'; }
# The lines of an SVG's title joined by blanks: the texts from the one that starts the title.
svg_title_text() {
    sed -n '/<text>MOSFET drain current:/,$ s/^\t*<text>\(.*\)<\/text>$/\1/p' "$1" | paste -sd' '
}
svg_title_lines() { sed -n '/<text>MOSFET drain current:/,$ s/^\t*<text>.*<\/text>$/&/p' "$1" | wc -l; }
# Nothing but white within 4 pixels of the left and right edges in the top 110 rows of a PNG.
title_inside() {
    local left right
    read -r left right < <(png_top_margins "$1" 110)
    [ "$left" -ge 4 ] && [ "$right" -ge 4 ]
}
svg_count() { grep -oF "$2" "$1" | wc -l; }
lines_of() { wc -l < "$1"; }

# Default family: both pictures beside the table, a picture with colour in it, every gate
# voltage labelled, the Bound curve dashed, the parameters in the title.
defaults=$(table_for)
check "defaults: the plot command succeeds quietly" runs_ok "$defaults" -d numbers.txt
check "defaults: the PNG is a PNG" \
    bash -c "head -c 8 '$defaults/MOSFET_transistor_vi.png' | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a'"
check "defaults: the PNG is not blank (white, black, grey, the Bound and 7 curves)" \
    colours_at_least 9 "$defaults/MOSFET_transistor_vi.png"
for vg in 2.0 3.0 4.0 5.0 6.0 7.0 8.0; do
    check "defaults: the curve of $vg V is labelled" svg_has "$defaults/MOSFET_transistor_vi.svg" ">$vg V</text>"
done
check "defaults: the Bound curve is labelled" \
    svg_has "$defaults/MOSFET_transistor_vi.svg" "Bound (edge of saturation)"
check "defaults: the Bound curve is dashed" \
    svg_has "$defaults/MOSFET_transistor_vi.svg" "stroke-dasharray"
check "defaults: the title gives the model parameters by symbol and name" \
    svg_has "$defaults/MOSFET_transistor_vi.svg" \
    "V_T = VTransition = 2 V, V_A = V_DS_Early = 100 V, K = K_conductance_parameter = 0.0008 A/V^2"
check "defaults: the title gives the sweep parameters" svg_has "$defaults/MOSFET_transistor_vi.svg" \
    "VGDelta = 1 V, NVGate = 6, VDDelta = 1 V, VDmax = 20 V"
check "defaults: the SVG's own title names the table" svg_has "$defaults/MOSFET_transistor_vi.svg" \
    "<title>MOSFET drain current: MOSFET_transistor_vi.csv</title>"
check "defaults: the SVG is on opaque white" svg_has "$defaults/MOSFET_transistor_vi.svg" \
    '<rect x="0" y="0" width="1200" height="800" fill="#ffffff"/>'
check "defaults: the PNG is truecolour without transparency" \
    [ "$(od -An -tu1 -j 25 -N 1 "$defaults/MOSFET_transistor_vi.png" | tr -d ' ')" = 2 ]
# The longest label, "Bound (edge of saturation)", is 13.5 em of DejaVu Sans: 162 px in the SVG
# (12 px to the em). From its start to the right edge there is room for it and at most two
# characters more (gnuplot's own estimate, 26 average characters, takes 218).
check "defaults: the SVG's key is as wide as its longest label" \
    within 162 "$(svg_text_x "$defaults/MOSFET_transistor_vi.svg" "Bound (edge of saturation)" |
        awk '{ print 1200 - $1 }')" 179
# In the PNG (16 px to the em, characters 10 px wide) the label ends a little before the edge.
check "defaults: the PNG's key ends close to the right edge, not cut" \
    within 2 "$(png_right_margin "$defaults/MOSFET_transistor_vi.png")" 24
check "defaults: every row drawn, nothing thinned" [ "$(lines_of "$defaults/numbers.txt")" -eq 76 ]
check "defaults: the numbers drawn are the table's, empty Bound cells as NaN" \
    bash -c "tail -n +2 '$defaults/MOSFET_transistor_vi.csv' | tr -d '\r' | sed 's/,,/,NaN,/' |
             tr ',' ' ' | cmp -s - '$defaults/numbers.txt'"
check "defaults: the README's picture is the one the plot command makes" \
    nearly_same_picture "$defaults/MOSFET_transistor_vi.png" "$readme_picture"
if ! nearly_same_picture "$defaults/MOSFET_transistor_vi.png" "$readme_picture"; then
    echo "  remake it: (cd <folder of a default run> && <source>/tools/plot-curves -o <source>/docs/default-curves)" >&2
fi

# -o puts both pictures under another name.
mkdir -p "$defaults/other"
check "-o: into an existing folder" runs_ok "$defaults" -o other/name MOSFET_transistor_vi.csv
check "-o: PNG and SVG written" test -s "$defaults/other/name.png" -a -s "$defaults/other/name.svg"

# No curves (NVGate negative): header "VD V,Bound" alone; a picture all the same, saying so.
none=$(table_for 2.0 100.0 0.0008 1.0 -1 1.0 20.0)
check "no curves: the table has no curve" [ "$(head -n 1 "$none/MOSFET_transistor_vi.csv")" = $'VD V,Bound\r' ]
check "no curves: the plot command succeeds quietly" runs_ok "$none"
check "no curves: the picture says there are none" \
    svg_has "$none/MOSFET_transistor_vi.svg" "This table holds no curves (NVGate is negative)."
check "no curves: the PNG is written" test -s "$none/MOSFET_transistor_vi.png"

# No curves, one Bound row: a single point.
point=$(table_for 2.0 100.0 0.0008 0.0 -1 1.0 0.5)
check "one Bound row, no curves: the plot command succeeds quietly" runs_ok "$point"

# Currents below 1E-99 mA: the table writes their three-digit exponents without a letter
# (0.100100-298), and every one of them is drawn.
tiny=$(table_for 2.0 100.0 1.0E-300 1.0 6 1.0 20.0)
check "tiny currents: the table writes three-digit exponents" \
    grep -qE ',0\.[0-9]{6}-29[0-9],' "$tiny/MOSFET_transistor_vi.csv"
check "tiny currents: the plot command succeeds quietly" runs_ok "$tiny" -d numbers.txt
check "tiny currents: the numbers drawn are the table's, exponents with their letter" \
    bash -c "tail -n +2 '$tiny/MOSFET_transistor_vi.csv' | tr -d '\r' | sed 's/,,/,NaN,/' |
             sed -E 's/([0-9])([-+][0-9]{3})\b/\1E\2/g' |
             tr ',' ' ' | cmp -s - '$tiny/numbers.txt'"

# Gate voltages that do not fit the header's field show as "****" there; the legend names them
# from the parameter file, as the tool reads it, while that file matches the table.
stars=$(table_for 2.0 100.0 0.0008 50.0 3 10.0 400.0)
check "****: the header holds them" grep -qF ',52.0 V,**** V,**** V' "$stars/MOSFET_transistor_vi.csv"
check "****: the plot command succeeds quietly" runs_ok "$stars"
check "****: every curve labelled with its gate voltage" \
    [ "$(key_labels "$stars/MOSFET_transistor_vi.svg")" = "2.0 V|52.0 V|102.0 V|152.0 V|" ]
check "****: the PNG is not blank" colours_at_least 7 "$stars/MOSFET_transistor_vi.png"

# named_as <what> <expected labels> <seven number fields>: a table of the fields, labelled so.
named_as() {
    local what=$1 expected=$2 folder
    shift 2
    folder=$(table_for "$@")
    check "$what: the plot command succeeds quietly" runs_ok "$folder"
    check "$what: labelled $expected" [ "$(key_labels "$folder/MOSFET_transistor_vi.svg")" = "$expected" ]
}
named_as "-10 V and less" "-5.0 V|-8.0 V|-11.0 V|-14.0 V|" -5.0 100.0 0.0008 -3.0 3 1.0 20.0
named_as "across 100 V" "95.0 V|97.5 V|100.0 V|102.5 V|105.0 V|" 95.0 100.0 0.0008 2.5 4 1.0 20.0
# The check marks "100" (15 implied decimals) and says so by its status 1; its values still count.
named_as "a value marked by the check" "2.0 V|52.0 V|102.0 V|152.0 V|" \
    2.0 100 0.0008 50.0 3 10.0 400.0

# header_labels_after <what> <seven number fields>: the parameter file beside a copy of the stars
# table holds the fields; the legend keeps the header's labels. The copy's folder is "$edited".
header_labels_after() {
    local what=$1
    shift
    edited=$(mktemp -d "$scratch/edited.XXXX")
    cp "$stars/MOSFET_transistor_vi.csv" "$edited/"
    write_parameters "$edited" "$@"
    check "$what: the plot command succeeds quietly" runs_ok "$edited"
    check "$what: the header's labels" \
        [ "$(key_labels "$edited/MOSFET_transistor_vi.svg")" = "2.0 V|52.0 V|**** V|**** V|" ]
}
header_labels_after "VGDelta changed since the run" 2.0 100.0 0.0008 40.0 3 10.0 400.0
header_labels_after "NVGate changed since the run" 2.0 100.0 0.0008 50.0 4 10.0 400.0
header_labels_after "VTransition changed since the run" 3.0 100.0 0.0008 50.0 3 10.0 400.0
header_labels_after "a parameter file a run cannot read" "2.0 V" 100.0 0.0008 50.0 3 10.0 400.0
# One gate voltage shown: its cell and the count cannot tell an edited VGDelta, but a voltage that
# fits the header where it shows "****" can.
lone=$(table_for 2.0 100.0 0.0008 200.0 1 10.0 400.0)
check "one cell shown: labelled" [ "$(runs_ok "$lone" && key_labels "$lone/MOSFET_transistor_vi.svg")" = \
    "2.0 V|202.0 V|" ]
write_parameters "$lone" 2.0 100.0 0.0008 20.0 1 10.0 400.0
check "one cell shown, VGDelta changed since the run: the header's labels" \
    [ "$(runs_ok "$lone" && key_labels "$lone/MOSFET_transistor_vi.svg")" = "2.0 V|**** V|" ]
check "a parameter file a run cannot read: no parameters in the title" \
    [ "$(svg_title_text "$edited/MOSFET_transistor_vi.svg")" = "MOSFET drain current: MOSFET_transistor_vi.csv" ]

# Where the plot command finds the tool: beside itself (as installed), before $MOSFET_VI; then
# $MOSFET_VI; then on the PATH; and without one it keeps the header's labels, quietly.
mkdir -p "$scratch/installed" "$scratch/on-path"
cp "$plot" "$scratch/installed/mosfet-vi-plot"
ln -s "$tool" "$scratch/installed/mosfet-vi"
ln -s "$tool" "$scratch/on-path/mosfet-vi"
found_by() { # found_by <what> <expected labels> <plot command> <environment...>
    local what=$1 expected=$2 command=$3
    shift 3
    rm -f "$stars/MOSFET_transistor_vi.svg"
    check "$what: the plot command succeeds quietly" quietly_in "$stars" env "$@" "$command"
    check "$what: labelled $expected" [ "$(key_labels "$stars/MOSFET_transistor_vi.svg")" = "$expected" ]
}
found_by "the tool beside the plot command" "2.0 V|52.0 V|102.0 V|152.0 V|" \
    "$scratch/installed/mosfet-vi-plot" MOSFET_VI=/nowhere/mosfet-vi
found_by "the tool on the PATH" "2.0 V|52.0 V|102.0 V|152.0 V|" \
    "$plot" -u MOSFET_VI PATH="$scratch/on-path:$PATH"
found_by "\$MOSFET_VI naming no tool" "2.0 V|52.0 V|**** V|**** V|" "$plot" MOSFET_VI=/nowhere/mosfet-vi
if ! command -v mosfet-vi > /dev/null; then
    found_by "no tool at all" "2.0 V|52.0 V|**** V|**** V|" "$plot" -u MOSFET_VI
fi

# The check's report is read by the name that starts a parameter's line and the last number on
# it, so a report with more marks, escaped control bytes and a quote typed reads the same. The
# check runs in the table's folder under a file-size limit of 0: this stand-in answers only so.
cat > "$scratch/reporter" << 'EOF'
#!/usr/bin/env bash
[ "$1" = --check ] && [ "$(ulimit -f)" = 0 ] && [ -f MOSFET_input_data.txt ] || exit 255
printf '%s\r\n' 'MOSFET_input_data.txt, as a run reads it:' \
    '  parameter               typed in columns 1 to 25    read as' \
    '  VTransition             "2.0\t"                     2.00000000000000 V' \
    '    ! VGDelta 75.0: a mark that names a parameter and a number' \
    '  V_DS_Early              "1 0 0.0"                   100.000000000000 V' \
    '  K_conductance_parameter "8.0E-4"                    0.800000000000000E-03 A/V^2' \
    '      VGDelta 75.0 (a mark carried over to a line of its own)' \
    '  VGDelta                 "5"0.0"                     50.0000000000000 V' \
    '  NVGate                  "3"                         3' \
    '  VDDelta                 "10.0"                      10.0000000000000 V' \
    '  VDmax                   "400.0"                     400.000000000000 V' \
    'A run would write MOSFET_transistor_vi.csv: 4 curves, 56 rows, 2670 bytes.'
exit 1
EOF
chmod +x "$scratch/reporter"
check "a later report: the plot command succeeds quietly, from another folder" quietly_in "$scratch" \
    env MOSFET_VI="$scratch/reporter" "$plot" -o "$stars/reported" "$stars/MOSFET_transistor_vi.csv"
check "a later report: labelled from the values it gives" \
    [ "$(key_labels "$stars/reported.svg")" = "2.0 V|52.0 V|102.0 V|152.0 V|" ]
check "a later report: the title gives its values" svg_has "$stars/reported.svg" \
    "VGDelta = 50 V, NVGate = 3, VDDelta = 10 V, VDmax = 400 V"

# The implied-decimal trap: "1" in the VGDelta field is 1e-15 V, and the title says so.
trap_case=$(table_for 2.0 100.0 0.0008 1 3 1.0 20.0)
check "implied decimals: the plot command succeeds quietly" runs_ok "$trap_case"
check "implied decimals: the title shows the value read and the text typed" \
    svg_has "$trap_case/MOSFET_transistor_vi.svg" 'VGDelta = 1e-15 V (typed "1", no decimal point)'

# A title too wide for the picture wraps, after a parameter's comma where it can, inside a word
# where it must, and stays whole and inside the picture, here 6 lines in the top 110 pixel rows.
wordy=$(table_for 2000000000000000 100000000000000000 8E11 1000000000000000 6 1000000000000000 \
    20000000000000000)
long_name=a_rather_long_table_name_for_a_run_of_the_transistor_model_with_parameters_typed_plainly
cp "$wordy/MOSFET_transistor_vi.csv" "$wordy/$long_name.csv"
check "long title: the plot command succeeds quietly" runs_ok "$wordy" "$long_name.csv"
check "long title: wrapped into six lines" [ "$(svg_title_lines "$wordy/$long_name.svg")" -eq 6 ]
check "long title: every word of it there, in order" [ "$(svg_title_text "$wordy/$long_name.svg")" = \
    "MOSFET drain current: $long_name.csv V_T = VTransition = 2 V (typed \"2000000000000000\", no\
 decimal point), V_A = V_DS_Early = 100 V (typed \"100000000000000000\", no decimal point), K =\
 K_conductance_parameter = 0.0008 A/V^2 (typed \"8E11\", no decimal point) VGDelta = 1 V (typed\
 \"1000000000000000\", no decimal point), NVGate = 6, VDDelta = 1 V (typed \"1000000000000000\", no\
 decimal point), VDmax = 20 V (typed \"20000000000000000\", no decimal point)" ]
check "long title: inside the PNG" title_inside "$wordy/$long_name.png"
# A name wider than a line on its own is cut between its letters.
huge_name=$(printf 'table%.0s' {1..40})
cp "$wordy/MOSFET_transistor_vi.csv" "$wordy/$huge_name.csv"
check "one long word: the plot command succeeds quietly" runs_ok "$wordy" -o huge "$huge_name.csv"
title_starts() { [[ "$(svg_title_text "$1" | tr -d ' ')" == "$2"* ]]; }
check "one long word: every letter of it there" title_starts "$wordy/huge.svg" "MOSFETdraincurrent:$huge_name.csv"
check "one long word: inside the PNG" title_inside "$wordy/huge.png"
# Nor inside a character of UTF-8.
accented=xxx$(printf 'tablé%.0s' {1..40})
cp "$wordy/MOSFET_transistor_vi.csv" "$wordy/$accented.csv"
check "one long word in UTF-8: the plot command succeeds quietly" runs_ok "$wordy" -o accented "$accented.csv"
check "one long word in UTF-8: the SVG is valid UTF-8" iconv -f UTF-8 -t UTF-8 -o /dev/null "$wordy/accented.svg"

# A long table (90,020 rows): at most 20,000 rows drawn, the first and the last among them,
# every row of the fine triode pass kept, and the title says how many.
long=$(table_for 2.0 100.0 0.0008 1.0 2 0.0002 20.0)
check "long table: the plot command succeeds quietly" runs_ok "$long" -d numbers.txt
check "long table: at most 20,000 rows drawn" [ "$(lines_of "$long/numbers.txt")" -le 20000 ]
check "long table: the first row drawn" \
    [ "$(head -n 1 "$long/numbers.txt")" = "0.000000 0.000000 0.000000 0.000000 0.000000" ]
check "long table: the last row drawn" \
    [ "$(tail -n 1 "$long/numbers.txt" | cut -d' ' -f1)" = "20.0000" ]
check "long table: every Bound row drawn" [ "$(awk '$2 != "NaN"' "$long/numbers.txt" | wc -l)" -eq \
    "$(tail -n +2 "$long/MOSFET_transistor_vi.csv" | cut -d, -f2 | grep -c .)" ]
check "long table: the title says how many rows are drawn" \
    svg_has "$long/MOSFET_transistor_vi.svg" "of 90020 rows drawn)"

# A wide table (100 curves): 21 drawn, the first and the last among them.
wide=$(table_for 2.0 100.0 0.0008 0.1 99 1.0 20.0)
check "wide table: the plot command succeeds quietly" runs_ok "$wide" -d numbers.txt
check "wide table: VD, Bound and 21 curves drawn" [ "$(head -n 1 "$wide/numbers.txt" | wc -w)" -eq 23 ]
check "wide table: the first curve labelled" svg_has "$wide/MOSFET_transistor_vi.svg" ">2.0 V</text>"
check "wide table: the last curve labelled" svg_has "$wide/MOSFET_transistor_vi.svg" ">11.9 V</text>"
check "wide table: the title says how many curves are drawn" \
    svg_has "$wide/MOSFET_transistor_vi.svg" "(21 of 100 curves drawn)"

# Short labels and no Bound value: the key is as wide as its title, "Gate voltage" (6.45 em, 77 px
# in the SVG), which stays whole. A table name with XML's special characters in the SVG's title.
mkdir -p "$scratch/short"
printf 'VD V,Bound, 2.0 V, 3.0 V\r\n1.0,,0.5,1.0\r\n2.0,,0.7,1.5\r\n' > "$scratch/short/r&d<1>.csv"
check "short labels: the plot command succeeds quietly" runs_ok "$scratch/short" -o short "r&d<1>.csv"
check "short labels: the key is as wide as its title" \
    within 77 "$(svg_text_x "$scratch/short/short.svg" "2.0 V" | awk '{ print 1200 - $1 }')" 95
check "short labels: the SVG's title escapes the table's name" \
    svg_has "$scratch/short/short.svg" "<title>MOSFET drain current: r&amp;d&lt;1&gt;.csv</title>"

# --help, -h and --version answer on standard output with status 0, and do nothing else: no
# table read, no file written, whatever else is on the command line.
answers() { # answers <text expected on stdout> <args...>
    local expected=$1 folder
    shift
    folder=$(mktemp -d "$scratch/answer.XXXX")
    (cd "$folder" && "$plot" "$@" > "$scratch/out" 2> "$scratch/err") &&
        grep -qF -- "$expected" "$scratch/out" && [ ! -s "$scratch/err" ] &&
        [ -z "$(ls -A "$folder")" ]
}
for args in "--help" "-h" "-o x --help" "--help missing.csv"; do
    # shellcheck disable=SC2086 # the words of the case are the arguments
    check "$args: the use, nothing else" answers "Usage: " $args
done
check "--help names --version" answers "--version" --help
check "--version: name and version" answers "(mosfet-vi) $version" --version
check "--version: the licence" answers "MIT licence" --version
check "an unknown long option: exit status 2, named" bash -c \
    "'$plot' --colour > /dev/null 2> '$scratch/err'; [ \$? -eq 2 ] && grep -qF 'unknown option --colour' '$scratch/err'"

# Failures: named on stderr, exit status 1, no picture.
mkdir -p "$scratch/failures/folder.csv"
printf 'hello\r\n' > "$scratch/failures/other.csv"
: > "$scratch/failures/empty.csv"
check "missing default table" fails_with "no curve table 'MOSFET_transistor_vi.csv'"
check "missing table given" fails_with "no curve table 'absent.csv'" absent.csv
check "a folder" fails_with "'folder.csv' is a folder, not a curve table" folder.csv
check "an empty file" fails_with "'empty.csv' is empty, not a mosfet-vi curve table" empty.csv
check "another file" fails_with "'other.csv' is not a mosfet-vi curve table" other.csv
check "no folder for the pictures" \
    fails_with "no folder 'nowhere' for the pictures" -o nowhere/x "$defaults/MOSFET_transistor_vi.csv"
if [ "$(id -u)" -eq 0 ] && command -v setpriv > /dev/null; then
    # Root reads every file: drop to nobody for an unreadable one, with a copy of the plot
    # command that nobody can reach wherever the source tree is.
    cp "$defaults/MOSFET_transistor_vi.csv" "$scratch/failures/locked.csv"
    chmod 000 "$scratch/failures/locked.csv"
    cp "$plot" "$scratch/plot-curves"
    chmod 755 "$scratch" "$scratch/failures" "$scratch/plot-curves"
    check "an unreadable table" bash -c "cd '$scratch/failures' &&
        ! setpriv --reuid=nobody --regid=nogroup --clear-groups '$scratch/plot-curves' locked.csv 2> '$scratch/err' &&
        grep -qF \"cannot read 'locked.csv': permission denied\" '$scratch/err'"
fi
check "a wrong option: exit status 2" bash -c "'$plot' -x > /dev/null 2>&1; [ \$? -eq 2 ]"

echo "plot command: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
