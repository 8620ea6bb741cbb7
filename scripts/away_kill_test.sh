#!/usr/bin/env bash
# Kills a run with SIGKILL around the save that pays the time away, over and over, and checks
# that the payment happened once or not at all, never twice:
#   scripts/away_kill_test.sh FARETOWN [KILLS]     (default 60)
# Each kill starts from a save of $500 with the default fleet, saved eight hours before the
# run's --clock. After the kill the save holds either the old money with the old time, or the
# money plus one payment with a time at the run's clock or later; a second run started on it
# at the same clock then pays nothing more.
set -uo pipefail

bin=${1:?usage: scripts/away_kill_test.sh FARETOWN [KILLS]}
want=${2:-60}
now=1800000000
before=$((now - 8 * 3600))
paid=115  # floor(4 * 28800 * 4 / 4000): the default fleet's L of 4 for eight hours

work=$(mktemp -d "${TMPDIR:-/tmp}/faretown-away-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT
dir=$work/data

value() { awk -v k="$2" '$1 == k { v = $3 } END { print v }' "$1"; }
fail() { echo "away_kill_test: kill $kills: $*" >&2; cp -r "$work" "$work.failed"; exit 1; }

kills=0 unpaid=0 paidonce=0 in_save=0
while ((kills < want)); do
  rm -rf "$dir"; mkdir -p "$dir"
  printf 'faretown-prefs 1\nsavedAt float %s\ntotalMoney float 500\nend\n' "$before" > "$dir/prefs.txt"
  "$bin" --headless --seconds 100000 --clock "$now" --data-dir "$dir" > /dev/null 2> "$work/run.err" &
  pid=$!
  sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.3f", 0.02 + 0.2 * r / 32767 }')"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  kills=$((kills + 1))
  [[ -e $dir/prefs.txt.tmp ]] && in_save=$((in_save + 1))
  grep -E 'damaged|cannot' "$work/run.err" && fail "the killed run reported a problem"
  money=$(value "$dir/prefs.txt" totalMoney) at=$(value "$dir/prefs.txt" savedAt)
  if [[ $money == 500 ]]; then
    [[ $at == "$before" ]] || fail "money unpaid but the time moved to $at"
    unpaid=$((unpaid + 1))
  elif [[ $money == $((500 + paid)) ]]; then
    awk -v a="$at" -v n="$now" 'BEGIN { exit !(a >= n) }' || fail "paid but the saved time is $at"
    paidonce=$((paidonce + 1))
    # Started again at the same moment: nothing more.
    "$bin" --headless --seconds 2 --clock "$now" --data-dir "$dir" > /dev/null 2>&1
    again=$(value "$dir/prefs.txt" totalMoney)
    [[ $again == $((500 + paid)) ]] || fail "a second start made the money $again"
  else
    fail "the save holds money $money (500 unpaid or $((500 + paid)) paid once expected)"
  fi
done
echo "away_kill_test: $kills kills ($in_save during a save): $paidonce paid once, $unpaid not yet paid, none twice"
((paidonce > 0 && unpaid > 0)) || { echo "away_kill_test: the kills did not land both before and after the payment" >&2; exit 1; }
