#!/usr/bin/env bash
# Starts the built program under a virtual X server and drives it with keys, as a user would,
# then reads the data files it leaves. Usage: e2e_test.sh BUILD_DIR [CASE...]
# Each case runs in a data folder of its own (VELLUMAR_HOME) with books generated here.
set -euo pipefail
build=$1
shift
program=$build/bin/vellumar
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "${E2E_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
export LANG=C.UTF-8 XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME"
unset QT_QPA_PLATFORM

# A display of our own: the first free number from 90 up.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x900x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=:$display
for _ in $(seq 300); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool getdisplaygeometry >/dev/null || { cat "$work/xvfb.log" >&2; echo "FAIL: no display" >&2; exit 1; }
# A window manager where there is one: message boxes then take and give back the keyboard as
# on a desktop.
if command -v openbox >/dev/null; then
    openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    sleep 0.5
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A book of numbered paragraphs, long enough for many screens.
make_book() {
    local path=$1 title=$2
    {
        for i in $(seq 1 400); do
            echo "$title, paragraph $i: the quick brown fox jumps over the lazy dog again and again."
            echo
        done
    } >"$path"
}

# Starts the program on a book with its own data folder and waits for its reading window.
# Prints the process id.
start_reader() {
    local home=$1 book=$2 log=$3
    VELLUMAR_HOME=$home "$program" "$book" >"$log" 2>&1 &
    local pid=$!
    local window=""
    for _ in $(seq 150); do
        window=$(xdotool search --all --onlyvisible --pid "$pid" --name ' - Vellumar' 2>/dev/null | head -1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { cat "$log" "$work/xvfb.log" >&2; fail "no reading window for $book"; }
    echo "window $window: $(xdotool getwindowname "$window")" >&2
    echo "$pid $window"
}

# Starts the program on a folder with its own data folder and waits for the explorer. Prints
# the process id and the window.
start_explorer() {
    local home=$1 folder=$2 log=$3
    VELLUMAR_HOME=$home "$program" "$folder" >"$log" 2>&1 &
    local pid=$!
    local window=""
    for _ in $(seq 150); do
        window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Vellumar$' 2>/dev/null | head -1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { cat "$log" "$work/xvfb.log" >&2; fail "no explorer for $folder"; }
    echo "$pid $window"
}

# Waits until a visible window of process $1 has a title matching $2; prints its id.
wait_window() {
    local pid=$1 title=$2 window=""
    for _ in $(seq 100); do
        window=$(xdotool search --all --onlyvisible --pid "$pid" --name "$title" 2>/dev/null | head -1 || true)
        [ -n "$window" ] && { echo "$window"; return 0; }
        sleep 0.1
    done
    return 1
}

# Whether process $1 shows a window titled $2 now.
shows_window() {
    [ -n "$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null || true)" ]
}

# Types keys into whatever window has the keyboard, as a user does.
type_keys() {
    for key in "$@"; do
        xdotool key --delay 80 "$key"
        sleep 0.15
    done
}

# Sends keys to a window of the program.
keys() {
    local window=$1
    shift
    xdotool windowfocus --sync "$window"
    for key in "$@"; do
        xdotool key --window "$window" --delay 80 "$key"
        sleep 0.15
    done
}

# Ends the program the way a session ending does and waits for it.
end_program() {
    local pid=$1
    kill -TERM "$pid"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    fail "process $pid did not end within 10 s of SIGTERM"
}

# Two instances reading two books in one data folder: what each leaves survives the other's exit.
case_two_instances() {
    local home=$work/two
    mkdir -p "$home" "$work/books"
    make_book "$work/books/first.txt" "First"
    make_book "$work/books/second.txt" "Second"
    read -r pidA windowA < <(start_reader "$home" "$work/books/first.txt" "$work/a.log")
    pids+=("$pidA")
    keys "$windowA" Next Next Next
    read -r pidB windowB < <(start_reader "$home" "$work/books/second.txt" "$work/b.log")
    pids+=("$pidB")
    keys "$windowB" Next Next
    end_program "$pidA"
    end_program "$pidB"
    local positions=$home/bookmarks.dat
    [ -f "$positions" ] || fail "no bookmarks.dat"
    grep -q "^$work/books/first.txt=[0-9]*$" "$positions" || { cat "$positions" >&2; fail "first book's place lost"; }
    grep -q "^$work/books/second.txt=[0-9]*$" "$positions" || { cat "$positions"; fail "second book's place lost"; }
    local first
    first=$(sed -n "s|^$work/books/first.txt=||p" "$positions")
    [ "$first" -gt 1 ] || fail "first book's place is its start ($first)"
    grep -q "first.txt" "$home/Vellumar.dat" || fail "first book not among the recent files"
    grep -q "second.txt" "$home/Vellumar.dat" || fail "second book not among the recent files"
}

# A rename refused for a name that is taken leaves the keys with the list: Down moves on.
case_refused_rename() {
    local home=$work/rename books=$work/rename-books
    mkdir -p "$home" "$books"
    make_book "$books/a.txt" "First"
    make_book "$books/b.txt" "Second"
    make_book "$books/c.txt" "Third"
    read -r pid window < <(start_explorer "$home" "$books" "$work/rename.log")
    pids+=("$pid")
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    type_keys Down
    wait_window "$pid" "^$books/a.txt - Vellumar\$" >/dev/null || fail "a.txt not selected"
    type_keys F2 ctrl+a
    xdotool type --delay 50 "b.txt"
    type_keys Return
    wait_window "$pid" '^Error$' >/dev/null || fail "no message for a name that is taken"
    type_keys Return
    for _ in $(seq 50); do shows_window "$pid" '^Error$' || break; sleep 0.1; done
    type_keys Down
    wait_window "$pid" "^$books/b.txt - Vellumar\$" >/dev/null ||
        fail "Down after the refused rename did not move on: $(xdotool getwindowname "$window")"
    [ -f "$books/a.txt" ] || fail "a.txt was renamed"
    grep -q "^Second" "$books/b.txt" || fail "b.txt was overwritten"
    end_program "$pid"
}

# Save As into the folder the explorer lists: the new file is read, with no "not found".
case_save_as_same_folder() {
    local home=$work/saveas books=$work/saveas-books
    mkdir -p "$home" "$books"
    make_book "$books/a.txt" "Saved"
    read -r pid window < <(start_reader "$home" "$books/a.txt" "$work/saveas.log")
    pids+=("$pid")
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    type_keys ctrl+s
    wait_window "$pid" '^Save As$' >/dev/null || fail "no Save As dialog"
    type_keys ctrl+a
    xdotool type --delay 50 "copy.txt"
    type_keys Return
    wait_window "$pid" "^$books/copy.txt - Vellumar\$" >/dev/null ||
        fail "the saved copy is not the book read: $(xdotool getwindowname "$window")"
    shows_window "$pid" '^Information$' && fail "a message came up after Save As"
    # The text is what counts here; line ends are the saving's own business.
    tr -d '\r' <"$books/copy.txt" | cmp -s - "$books/a.txt" || fail "the copy differs from the book"
    end_program "$pid"
}

# A book named in GBK shows its name in the title bar, read as its text is.
case_gbk_title() {
    local home=$work/gbk books=$work/gbk-books
    mkdir -p "$home" "$books"
    local name
    name=$(printf '长篇小说' | iconv -f UTF-8 -t GBK)
    {
        for i in $(seq 1 200); do
            printf '第%s章 归来\n\n他走过长长的街道，看见了熟悉的灯火。\n\n' "$i"
        done
    } | iconv -f UTF-8 -t GBK >"$books/$name.txt"
    read -r pid window < <(start_reader "$home" "$books/$name.txt" "$work/gbk.log")
    pids+=("$pid")
    local title
    title=$(xdotool getwindowname "$window")
    [[ "$title" == *"长篇小说.txt - Vellumar" ]] || fail "the title bar reads \"$title\""
    end_program "$pid"
}

cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(two_instances refused_rename save_as_same_folder gbk_title)
for name in "${cases[@]}"; do
    echo "== $name"
    "case_$name"
    echo "ok"
done
