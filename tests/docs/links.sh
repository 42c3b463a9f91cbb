#!/usr/bin/env bash
# Every relative link of the documentation leads somewhere: in README.md, docs/*.md and
# bench/README.md, each markdown link [text](target) (or ![alt](target), or a reference
# definition "[name]: target") that is not http(s) or mailto names a file or folder that exists,
# relative to the linking file, and a #anchor on it (or alone, for the linking file itself) is
# made by a heading of that markdown file, as GitHub makes anchors: lowercase, spaces to "-",
# punctuation other than "-" and "_" dropped, a repeated anchor numbered "-1", "-2", ...
# Links inside code (fenced blocks, `spans`) are not links. Prints "FILE: broken link TARGET" for
# each broken link and exits 1 if there is any.
#
#   links.sh <source tree>
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 <source tree>" >&2; exit 2; }
root=$(cd "$1" && pwd)
cd "$root"

# The anchors that the headings of a markdown file make, one a line.
anchors() {
    awk '
        /^ ? ? ?(```|~~~)/ { fenced = !fenced; next }
        fenced { next }
        /^ ? ? ?#+([ \t]|$)/ {
            text = $0
            sub(/^ *#+[ \t]*/, "", text)
            sub(/[ \t]+#+[ \t]*$/, "", text)     # a closing run of #
            sub(/[ \t]+$/, "", text)
            # A link in a heading counts by its text.
            while (match(text, /!?\[[^]]*\]\([^)]*\)/)) {
                link = substr(text, RSTART, RLENGTH)
                sub(/^!?\[/, "", link)
                sub(/\]\(.*$/, "", link)
                text = substr(text, 1, RSTART - 1) link substr(text, RSTART + RLENGTH)
            }
            print text
        }
    ' "$1" |
        tr '[:upper:]' '[:lower:]' |
        LC_ALL=C sed 's/[]!"#$%&'\''()*+,./:;<=>?@[\\^`{|}~]//g; s/ /-/g' |
        awk '{ if ($0 in seen) print $0 "-" ++seen[$0]; else { seen[$0] = 0; print } }'
}

# The link targets of a markdown file, one a line, outside code.
targets() {
    awk '
        /^ ? ? ?(```|~~~)/ { fenced = !fenced; next }
        fenced { next }
        {
            line = $0
            gsub(/`[^`]*`/, "", line)             # code spans
            if (match(line, /^ ? ? ?\[[^]]+\]:[ \t]*[^ \t]+/)) {
                definition = substr(line, RSTART, RLENGTH)
                sub(/^[ ]*\[[^]]+\]:[ \t]*/, "", definition)
                print definition
                next
            }
            while (match(line, /\]\([^)]*\)/)) {
                target = substr(line, RSTART + 2, RLENGTH - 3)
                line = substr(line, RSTART + RLENGTH)
                sub(/^[ \t]+/, "", target)
                sub(/[ \t].*$/, "", target)     # a title after the target
                print target
            }
        }
    ' "$1"
}

# A target's %XX escapes decoded ("Make%20workbook.cmd" -> "Make workbook.cmd").
decoded() {
    printf '%b' "$(printf '%s' "$1" | sed 's/%\([0-9A-Fa-f][0-9A-Fa-f]\)/\\x\1/g')"
}

files=(README.md docs/*.md bench/README.md)
broken=0
for file in "${files[@]}"; do
    [ -f "$file" ] || { echo "$file: missing"; broken=1; continue; }
    folder=$(dirname "$file")
    while IFS= read -r target; do
        target=${target#<}
        target=${target%>}
        case $target in
            http://* | https://* | mailto:*) continue ;;
        esac
        path=${target%%#*}
        anchor=
        [[ $target != *#* ]] || anchor=${target#*#}
        if [ -z "$path" ]; then
            linked=$file
        elif [[ $path == /* ]]; then
            linked=${path#/}
        else
            linked=$folder/$(decoded "$path")
        fi
        if [ ! -e "$linked" ]; then
            echo "$file: broken link $target"
            broken=1
        elif [ -n "$anchor" ] &&
            { [ ! -f "$linked" ] || ! anchors "$linked" | grep -Fx -- "$anchor" > /dev/null; }; then
            echo "$file: broken link $target"
            broken=1
        fi
    done < <(targets "$file")
done
exit $broken
