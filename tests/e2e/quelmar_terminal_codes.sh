#!/usr/bin/env bash
# The shorter codes change nothing on the screen: QUELMAR, given the same keys, shows the same
# screens (text, colours and attributes, as tmux holds them) on a terminal whose description
# has rep and ech as on the same description without them: xterm-256color in UTF-8 and in the
# C locale (lines from the line-drawing set), linux (ech, eight colours) and vt220 (ech, no
# colour, no bce) in the C locale. A blank's foreground is not compared: it does not show, and
# an erased cell has none.
set -euo pipefail
source "$E2E_LIB/tmux.sh"
source "$E2E_LIB/station.sh"
: "${QUELMAR:?QUELMAR must name the quelmar binary}"

tmp=$(mktemp -d)
trap 'tmux_cleanup; rm -rf "$tmp"' EXIT

station=$tmp/station
station_copy "$station"

# The descriptions without rep and ech, under their own names, in a terminfo folder of ours.
plainInfo=$tmp/terminfo
for term in xterm-256color linux vt220; do
  infocmp -x "$term" | sed -E 's/(^|[[:space:]])(rep|ech)=[^,]*,//g' >"$tmp/$term.src"
  tic -x -o "$plainInfo" "$tmp/$term.src"
  if infocmp -A "$plainInfo" "$term" | grep -qE '(^|[[:space:]])(rep|ech)='; then
    echo "$term: rep or ech left in the plain description" >&2
    exit 1
  fi
done

# The screen as cells: each character with the attributes in force, a blank without its
# foreground. Reads tmux_screen -e: SGR strings, SO and SI, and the text.
cells() {
  LC_ALL=C awk '
    function reset() { fg = "d"; bg = "d"; bold = 0; ul = 0; rev = 0 }
    function sgr(list,   n, p, i) {
      n = split(list, p, ";")
      if (n == 0) reset()
      for (i = 1; i <= n; i++) {
        v = p[i] + 0
        if (v == 0) reset()
        else if (v == 1) bold = 1
        else if (v == 4) ul = 1
        else if (v == 7) rev = 1
        else if (v == 22) bold = 0
        else if (v == 24) ul = 0
        else if (v == 27) rev = 0
        else if (v == 39) fg = "d"
        else if (v == 49) bg = "d"
        else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) fg = v
        else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) bg = v
        else if ((v == 38 || v == 48) && p[i + 1] == 5) {
          if (v == 38) fg = "c" p[i + 2]; else bg = "c" p[i + 2]
          i += 2
        }
      }
    }
    BEGIN { reset(); acs = 0 }
    {
      line = $0; out = ""
      while (length(line) > 0) {
        c = substr(line, 1, 1)
        if (c == "\033" && match(line, /^\033\[[0-9;]*m/)) {
          sgr(substr(line, 3, RLENGTH - 3)); line = substr(line, RLENGTH + 1); continue
        }
        if (c == "\016" || c == "\017") { acs = c == "\016"; line = substr(line, 2); continue }
        if (c >= "\200" && c < "\300") out = out c  # the rest of a UTF-8 character
        else if (c == " " && !ul && !rev) out = out "[" bg "] "
        else out = out "[" fg "," bg "," bold ul rev acs "]" c
        line = substr(line, 2)
      }
      print out
    }'
}

settle() { sleep 0.3; }

# Each step is tmux key names, or "type TEXT"; the screen is taken after each.
steps=(
  "type ab" Tab "Tab Space" "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab" Tab "type 9" Tab
  M-Down Down Escape "BTab BTab BTab" "Tab BSpace"
)

# run TERM LOCALE DIR [TERMINFO]: the screens, one file per step, into DIR
run() {
  local term=$1 locale=$2 dir=$3 n=0 step
  local -a env=(-e "LANG=$locale" -e "LC_ALL=$locale")
  [ $# -lt 4 ] || env+=(-e "TERMINFO=$4")
  mkdir -p "$dir"
  tmux_start -t "$term" "${env[@]}" -C "$station" -- "$QUELMAR"
  tmux_wait_for "Quelmar ver 1.5" || tmux_fail "$term: the form never showed"
  settle
  tmux_screen -e | cells >"$dir/$n"
  for step in "${steps[@]}"; do
    n=$((n + 1))
    if [[ $step == "type "* ]]; then tmux_type "${step#type }"; else tmux_keys $step; fi
    settle
    tmux_screen -e | cells >"$dir/$n"
  done
  tmux_keys M-x
  tmux_wait_exit >/dev/null || tmux_fail "$term: QUELMAR did not end"
}

# compare TERM LOCALE
compare() {
  local term=$1 locale=$2 n short plain
  short=$tmp/$term.$locale.short
  plain=$tmp/$term.$locale.plain
  run "$term" "$locale" "$short"
  run "$term" "$locale" "$plain" "$plainInfo"
  ! cmp -s "$short/0" "$short/${#steps[@]}" || {
    echo "$term in $locale: the keys changed nothing on the screen" >&2
    exit 1
  }
  for ((n = 0; n <= ${#steps[@]}; n++)); do
    cmp -s "$short/$n" "$plain/$n" || {
      local after=start
      [ "$n" -eq 0 ] || after=${steps[n - 1]}
      echo "$term in $locale: with and without rep and ech the screens differ after $after" >&2
      diff "$short/$n" "$plain/$n" >&2 || true
      exit 1
    }
  done
}

compare xterm-256color C.UTF-8
compare xterm-256color C
compare linux C
compare vt220 C
echo ok
