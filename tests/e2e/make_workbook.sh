#!/usr/bin/env bash
# "Make workbook.cmd", the Windows zip's batch file, under Wine, as the zip's folder holds it
# beside both programs: started from another folder, it leaves the parameter file, the table and
# the workbook there and opens the workbook with the program Windows has for .xlsx files, asking
# for nothing. When a step fails, it says so after the programs' own words, waits for Enter and
# exits with the failed step's status; a failed mosfet-vi.exe is followed by what its --check says.
#
#   make_workbook.sh <Make workbook.cmd> <mosfet-vi.exe> <mosfet-vi-sheet.exe> <wine-run> <folder>
#
# Wine has no program for .xlsx files. For the runs that open the workbook, the test registers
# one in the Wine prefix: cmd.exe copying the file it is given to <file>.opened, which shows
# what was opened. Without it, the batch file says it could not open the workbook.
set -euo pipefail
batch=$(realpath "$1")
tool=$(realpath "$2")
sheet=$(realpath "$3")
shift 3
wine_run=("$@")
data=$(dirname "$(realpath "$0")")/data

work=$(mktemp -d)
opener_key='HKLM\Software\Classes\.xlsx'
opener_class='HKLM\Software\Classes\mosfet-vi.test.opener'
forget_opener() {
    "${wine_run[@]}" reg delete "$opener_key" /f > /dev/null 2>&1 || true
    "${wine_run[@]}" reg delete "$opener_class" /f > /dev/null 2>&1 || true
}
trap 'forget_opener; rm -rf "$work"' EXIT
# The runner may run the programs as another user (cmake/wine-run does, started as root): the
# folders and files are everybody's.
chmod 0777 "$work"
umask 0000

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

made=$' Normal exit.\nWrote MOSFET_transistor_vi.xlsx: 7 curves, 76 rows.'
press_enter="Press Enter to close this window."
not_opened=$'MOSFET_transistor_vi.xlsx is written, but Windows opened no program for it:\n'
not_opened+="open it in a spreadsheet program (Excel, LibreOffice Calc)."
refused_words=$'? Run-Time Error:\n? Illegal character in numeric input\n? READ(UNIT=11,...'

# One run of the batch file in a fresh folder, and what it must leave and say:
#   run_case NAME PARAMETERS OPENER STARTED INPUT STATUS OUTCOME
# PARAMETERS: first (no parameter file) or refused (NVGate typed "6.0"); OPENER: registered or
# none; STARTED: by the batch file's full path or a relative one, from the folder above; INPUT:
# an Enter, or an input that has ended; OUTCOME: opened, not-opened or refused.
case_number=0
run_case() {
    local name=$1 parameters=$2 opener=$3 started=$4 input=$5 expected_status=$6 outcome=$7
    case_number=$((case_number + 1))
    local folder=$work/$case_number
    mkdir "$folder"
    cp "$batch" "$tool" "$sheet" "$folder"
    if [ "$parameters" = refused ]; then
        sed '6s/  6,/6.0,/' "$data/default_parameter_file.txt" > "$folder/MOSFET_input_data.txt"
        grep -q '^ *6\.0,NVGate' "$folder/MOSFET_input_data.txt" ||
            { echo "the NVGate line of the default parameter file has changed" >&2; exit 1; }
    fi
    if [ "$opener" = registered ]; then
        "${wine_run[@]}" reg add "$opener_key" /ve /d mosfet-vi.test.opener /f > /dev/null
        "${wine_run[@]}" reg add "$opener_class\\shell\\open\\command" /ve \
            /d 'C:\windows\system32\cmd.exe /c copy "%1" "%1.opened"' /f > /dev/null
    else
        forget_opener
    fi
    local path="$case_number\\Make workbook.cmd"
    [ "$started" = relative ] || path="Z:${folder//\//\\}\\Make workbook.cmd"
    local keys=""
    [ "$input" = ended ] || keys=$'\r\n'

    # Every file here is a few kilobytes: no process under test writes more than 8 MiB.
    local status=0
    (cd "$work" && ulimit -f $((8 * 1024)) &&
        printf '%s' "$keys" | timeout 60 "${wine_run[@]}" cmd /c "$path" \
            > "$folder.out" 2> "$folder.err") || status=$?
    local out err
    out=$(tr -d '\r' < "$folder.out")
    err=$(tr -d '\r' < "$folder.err")

    [ "$status" = "$expected_status" ] || fail "$name: exit status $status, not $expected_status"
    local expected_names
    case $outcome in
        opened)
            [ "$out" = "$made" ] || fail "$name: said '$out'"
            [ -z "$err" ] || fail "$name: said on standard error '$err'"
            # The opener runs beside the batch file, which does not wait for it.
            for ((try = 0; try < 120; ++try)); do
                ! cmp -s "$folder/MOSFET_transistor_vi.xlsx" \
                    "$folder/MOSFET_transistor_vi.xlsx.opened" || break
                sleep 0.5
            done
            cmp -s "$folder/MOSFET_transistor_vi.xlsx" "$folder/MOSFET_transistor_vi.xlsx.opened" ||
                fail "$name: the workbook was not opened"
            expected_names="MOSFET_input_data.txt|MOSFET_transistor_vi.csv|"
            expected_names+="MOSFET_transistor_vi.xlsx|MOSFET_transistor_vi.xlsx.opened|"
            ;;
        not-opened)
            # Wine says why it opened nothing between the programs' lines and the batch file's.
            [[ "$out" == "$made"$'\n'*$'\n\n'"$not_opened"$'\n'"$press_enter" ]] ||
                fail "$name: said '$out'"
            [ -z "$err" ] || fail "$name: said on standard error '$err'"
            expected_names="MOSFET_input_data.txt|MOSFET_transistor_vi.csv|"
            expected_names+="MOSFET_transistor_vi.xlsx|"
            ;;
        refused)
            local check_words
            check_words=$(cd "$folder" && "${wine_run[@]}" ./mosfet-vi.exe --check 2> /dev/null |
                tr -d '\r' || true)
            [[ "$check_words" == *'line 6, NVGate: "6.0"'* ]] ||
                fail "$name: --check said '$check_words'"
            [ "$out" = $'\n'"$check_words"$'\n\nNo workbook made: the lines above tell why.\n'"$press_enter" ] ||
                fail "$name: said '$out'"
            # The run's diagnostic, then the one --check repeats below its last line.
            [ "$err" = "$refused_words"$'\n'"$refused_words" ] ||
                fail "$name: said on standard error '$err'"
            expected_names="MOSFET_input_data.txt|"
            ;;
    esac
    if [ "$outcome" != refused ]; then
        expected_names+="Make workbook.cmd|ReadMe2Use.txt|mosfet-vi-sheet.exe|mosfet-vi.exe"
        cmp -s "$folder/MOSFET_transistor_vi.csv" "$data/default_table.csv" ||
            fail "$name: the table is not the default one"
        [ "$(head -c 2 "$folder/MOSFET_transistor_vi.xlsx" 2> /dev/null)" = PK ] ||
            fail "$name: the workbook is no zip"
    else
        expected_names+="Make workbook.cmd|mosfet-vi-sheet.exe|mosfet-vi.exe"
    fi
    local names
    names=$(cd "$folder" && LC_ALL=C ls | paste -sd '|')
    [ "$names" = "$expected_names" ] || fail "$name: the folder holds $names"
}

run_case "a first run, opened, by the full path" \
    first registered full ended 0 opened
run_case "a first run, opened, by a relative path" \
    first registered relative ended 0 opened
run_case "a refused parameter file, Enter pressed" \
    refused registered full enter 255 refused
run_case "a refused parameter file, the input ended" \
    refused registered relative ended 255 refused
run_case "a first run, no program for .xlsx files, Enter pressed" \
    first none full enter 1 not-opened

[ $failures -eq 0 ] || exit 1
echo "Make workbook.cmd: the parameter file, the table and the workbook, the workbook opened;" \
    "a failed step said, waited for, and its status kept"
