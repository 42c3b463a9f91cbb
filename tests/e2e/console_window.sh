#!/usr/bin/env bash
# mosfet-vi.exe started as a double-click starts it: alone in a console window of its own, which
# closes when the program ends. There it shows its closing line or its diagnostic, then "Press
# Enter to close this window.", and waits; Enter ends it with the run's exit status. Started
# from a terminal, a pseudo-terminal or a script it never waits, nor where Wine can make no
# window (no display).
#
#   console_window.sh no-display <mosfet-vi.exe> <console_text.exe> <wine-run> <folder>
#   console_window.sh display    <mosfet-vi.exe> <console_text.exe> <wine-run> <folder>
#
# no-display: `start /wait` and `wineconsole`, the way a double-click starts a program, without
# a display, in the running Wine session of the folder: they come back at once.
# display: the same on an X display of the test's own (Xvfb), in a Wine session of the folder's
# own that the test starts and stops: a session's desktop lives on the display it started with
# and does not outlive it, so no other test may share it. The window is found by its name with
# xdotool, its text read by console_text.exe, and Enter pressed there with xdotool. Then runs from a pipe and from a
# pseudo-terminal (script) on that display, which must not wait. Skipped (77), saying so,
# without Xvfb or xdotool.
set -euo pipefail
mode=$1
tool=$(realpath "$2")
console_text=$(realpath "$3")
shift 3
wine_run=("$@")
data=$(dirname "$(realpath "$0")")/data

if [ "$mode" = display ]; then
    for command in Xvfb xdotool; do
        if ! command -v "$command" > /dev/null; then
            echo "no $command here (tools/install-deps --tests installs it): no console window to check"
            exit 77
        fi
    done
fi

work=$(mktemp -d)
jobs_to_end=()
xvfb=""
cleanup() {
    if [ "$mode" = display ]; then
        # Ends whatever still runs in the test's own session, a program waiting for Enter too.
        "${wine_run[@]}" --stop-server || true
    fi
    for job in "${jobs_to_end[@]}"; do
        wait "$job" 2> /dev/null || true
    done
    [ -z "$xvfb" ] || { kill "$xvfb" 2> /dev/null; wait "$xvfb" 2> /dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT
# The runner may run the programs as another user (cmake/wine-run does, started as root): the
# folders and files are everybody's.
chmod 0777 "$work"
umask 0000

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# A folder of its own for each run, with its own copy of the program, as a user unpacks the zip:
# a double-click runs the program in its folder, and the copy's path names this run's process
# and window alone.
case_number=0
new_folder() {
    case_number=$((case_number + 1))
    folder=$work/$case_number
    mkdir "$folder"
    cp "$tool" "$folder/mosfet-vi.exe"
    program="Z:$folder/mosfet-vi.exe"
    title="Z:${folder//\//\\}\\mosfet-vi.exe"
}

# The parameter files of the runs: none (the first run writes the defaults), or the defaults with
# NVGate typed "6.0", which a run refuses.
prepare_run() {
    case $1 in
        first) ;;
        refused)
            sed '6s/  6,/6.0,/' "$data/default_parameter_file.txt" > "$folder/MOSFET_input_data.txt"
            grep -q '^ *6\.0,NVGate' "$folder/MOSFET_input_data.txt" ||
                { echo "the NVGate line of the default parameter file has changed" >&2; exit 1; }
            ;;
    esac
}

# What a run shows in its window, before the pause; its words that tell it in a terminal; and
# the status it ends with. A refused run's window says, after the diagnostic, what --check says
# of the parameter file (but the line that announces the diagnostic, which stands above it).
shown_by_run() {
    case $1 in
        first) printf ' Normal exit.' ;;
        refused)
            printf '%s\n%s\n%s\n\n' "? Run-Time Error:" "? Illegal character in numeric input" \
                "? READ(UNIT=11,..."
            (cd "$folder" && "${wine_run[@]}" "$program" --check 2> /dev/null || true) |
                tr -d '\r' | sed '$d'
            ;;
    esac
}
telling_words() {
    case $1 in
        first) echo "Normal exit." ;;
        refused) echo "Illegal character in numeric input" ;;
    esac
}
status_of_run() {
    case $1 in
        first) echo 0 ;;
        refused) echo 255 ;;
    esac
}

# The files a run leaves: the first run's three (the table as it has always been), or the
# refused run's parameter file alone.
check_files() {
    local run=$1 what=$2 names expected
    names=$(cd "$folder" && LC_ALL=C ls | tr '\n' ' ')
    case $run in
        first) expected="MOSFET_input_data.txt MOSFET_transistor_vi.csv ReadMe2Use.txt" ;;
        refused) expected="MOSFET_input_data.txt" ;;
    esac
    [ "$names" = "$expected mosfet-vi.exe " ] || fail "$what: the folder holds $names"
    [ "$run" != first ] || cmp -s "$folder/MOSFET_transistor_vi.csv" "$data/default_table.csv" ||
        fail "$what: the table is not the default one"
}

# Every file here is a few kilobytes: no process under test writes more than 8 MiB.
file_limit=$((8 * 1024))

# Starts the run in the background as a double-click would, in a window of its own, bounded in
# time; sets `job`.
start_in_window() {
    local -a starter
    read -ra starter <<< "$1"
    (cd "$folder" && ulimit -f $file_limit &&
        exec timeout 120 "${wine_run[@]}" "${starter[@]}" "$program" > "$folder.log" 2>&1) &
    job=$!
    jobs_to_end+=("$job")
}

# Waits for the job's end; sets `status`.
wait_for_job() {
    status=0
    wait "$job" || status=$?
}

starters=("start /wait" "wineconsole")
runs=(first refused)

if [ "$mode" = no-display ]; then
    unset DISPLAY
    for starter in "${starters[@]}"; do
        for run in "${runs[@]}"; do
            what="$starter, $run run, no display"
            new_folder
            prepare_run "$run"
            start_in_window "$starter"
            wait_for_job
            # Without a display Wine gives the new console no window and the program no
            # standard handles: the first run's closing line has nowhere to go, so it ends as
            # any run whose closing line cannot be written does, after writing its files.
            [ "$status" = 255 ] || fail "$what: exit status $status, not 255 $(cat "$folder.log")"
            check_files "$run" "$what"
        done
    done
    [ $failures -eq 0 ] || exit 1
    echo "without a display: every start came back at once, with the run's status"
    exit 0
fi

# An X display of the test's own; Xvfb names it once it accepts clients.
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3> "$work/display" > "$work/xvfb.log" 2>&1 &
xvfb=$!
number=""
read -r -t 60 number < "$work/display" || true
[ -n "$number" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=:$number
"${wine_run[@]}" --start-server

# The window's text: its title, then its lines, without the empty ones after the last.
window_text() {
    timeout 60 "${wine_run[@]}" "$console_text" "$program" 2> /dev/null
}
press_enter_line="Press Enter to close this window."

for starter in "${starters[@]}"; do
    for run in "${runs[@]}"; do
        what="$starter, $run run, on a display"
        new_folder
        prepare_run "$run"
        expected=$(printf '%s\n%s\n%s' "$title" "$(shown_by_run "$run")" "$press_enter_line")
        start_in_window "$starter"
        window=""
        for ((try = 0; try < 120; ++try)); do
            kill -0 "$job" 2> /dev/null || break
            window=$(xdotool search --onlyvisible --name 'mosfet-vi\.exe$' || true)
            [ -z "$window" ] || break
            sleep 0.5
        done
        # It waits: a few seconds on, it still runs. Only then is the window's text read:
        # console_text joins the console's process list while it reads, and a program that
        # found two processes there would rightly not wait. Its run takes milliseconds, but
        # Wine's start of a console program in a new window can take seconds on a loaded
        # machine.
        sleep 6
        if ! kill -0 "$job" 2> /dev/null; then
            wait_for_job
            fail "$what: ended without waiting for Enter, status $status: $(cat "$folder.log")"
            continue
        fi
        if [ "$(echo "$window" | wc -w)" != 1 ]; then
            fail "$what: windows named after the program: '$window'"
            continue
        fi
        name=$(xdotool getwindowname "$window")
        [ "$name" = "$title" ] || fail "$what: the window is named '$name', not '$title'"
        text=$(window_text || true)
        [ "$text" = "$expected" ] || fail "$what: the window shows
$text
and not
$expected"
        timeout 30 xdotool windowfocus --sync "$window" key Return ||
            fail "$what: xdotool could not press Enter in the window"
        wait_for_job
        [ "$status" = "$(status_of_run "$run")" ] ||
            fail "$what: exit status $status after Enter, not $(status_of_run "$run")" \
                "$(cat "$folder.log")"
        check_files "$run" "$what"
    done
done

# From a console window: cmd.exe in a window of its own (as a double-clicked batch file or a
# console a user opened) runs the program, which shares the console with it and never waits; the
# window closes with cmd.exe, and the status is the run's.
for run in "${runs[@]}"; do
    what="$run run from cmd.exe in a console window, on a display"
    new_folder
    prepare_run "$run"
    (cd "$folder" && ulimit -f $file_limit &&
        exec timeout 120 "${wine_run[@]}" start /wait cmd /c mosfet-vi.exe > "$folder.log" 2>&1) &
    job=$!
    jobs_to_end+=("$job")
    wait_for_job
    [ "$status" = "$(status_of_run "$run")" ] ||
        fail "$what: exit status $status, not $(status_of_run "$run") (124: it waited)" \
            "$(cat "$folder.log")"
    check_files "$run" "$what"
done

# From a pipe the program has no console; from a pseudo-terminal Wine makes that terminal its
# console, the program alone in it, with a message-only window; the terminal stays when the
# program ends.
# Neither waits, on a display as well. In a terminal, the text is the terminal's: its control
# sequences are dropped, and with them the blanks, which Wine's console draws as cursor moves.
for run in "${runs[@]}"; do
    for from in pipe terminal; do
        what="$run run from a $from, on a display"
        new_folder
        prepare_run "$run"
        starter=("${wine_run[@]}" "$program")
        if [ "$from" = terminal ]; then
            printf -v command '%q ' "${starter[@]}"
            starter=(script -qec "$command" /dev/null)
        fi
        status=0
        (cd "$folder" && ulimit -f $file_limit &&
            exec timeout 60 "${starter[@]}" < /dev/null > "$folder.log" 2>&1) || status=$?
        shown=$(sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\x1b\][^\x07]*\x07//g' "$folder.log" |
            tr -d '\r ')
        [ "$status" = "$(status_of_run "$run")" ] ||
            fail "$what: exit status $status, not $(status_of_run "$run"): $shown"
        words=$(telling_words "$run")
        [[ "$shown" == *"${words// /}"* ]] || fail "$what: shows '$shown'"
        [[ "$shown" != *"${press_enter_line// /}"* ]] || fail "$what: asks for Enter: '$shown'"
        check_files "$run" "$what"
    done
done

[ $failures -eq 0 ] || exit 1
echo "in a console window of its own: the closing line or the diagnostic, then the wait for" \
    "Enter, and the run's status once it came; from cmd.exe's window, a pipe or a terminal no wait"
