#!/usr/bin/env bash
# Kills a self-playing headless run with SIGKILL at random moments, over and over, and after
# each kill checks that the next start restores exactly what the save file held:
#   scripts/kill_test.sh FARETOWN [KILLS] [BUDGET_SECONDS]     (defaults 300 and 90)
# The data directory starts each episode with money to spend, so the autoplay buys a car every
# few frames and most kills land among saves. Checks after every kill:
#   - prefs.txt and prefs.txt.bak are complete files (header, well-formed lines, 'end');
#   - the killed run and the next run report no damaged save and no failed write;
#   - every price matches its counter, and the fleet never shrinks;
#   - money never drops by more than the purchases the save shows (nothing earned is lost);
#   - no purchase reaches the events log without its save, and no log line is torn;
#   - a run started from the save shows the same money, counters, prices and fleet.
set -uo pipefail

bin=${1:?usage: scripts/kill_test.sh FARETOWN [KILLS] [BUDGET_SECONDS]}
want=${2:-300}
budget=${3:-90}
min_kills=20          # fewer than this within the budget proves too little
episode_kills=25      # kills per data directory before starting afresh
start_money=20000

work=$(mktemp -d "${TMPDIR:-/tmp}/faretown-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT
dir=$work/data

fail() {
  echo "kill_test: kill $kills: $*" >&2
  echo "kill_test: data directory kept in $work.failed" >&2
  rm -rf "$work.failed"; cp -r "$work" "$work.failed"
  exit 1
}

# Prints "ok" or the first problem of a save file.
check_file() {
  awk 'NR == 1 { if ($0 != "faretown-prefs 1") { print "bad header"; bad = 1; exit } next }
       ended { print "text after end"; bad = 1; exit }
       $0 == "end" { ended = 1; next }
       $0 == "" { next }
       !/^[A-Za-z0-9_.-]+ (int -?[0-9]+|float -?[0-9.]+(e[-+]?[0-9]+)?)$/ { print "bad line " NR ": " $0; bad = 1; exit }
       END { if (!bad && !ended) print "no end line"; else if (!bad) print "ok" }' "$1"
}

# The value of KEY in a save file, or DEFAULT.
value() { awk -v k="$2" -v d="$3" '$1 == k { v = $3 } END { print (v == "" ? d : v) }' "$1"; }

# Money spent on the purchases that take a class from counter A to B, with price step S.
spent() { awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN { t = 0; for (l = a + 1; l <= b; ++l) t += 100 + s * ((l - 1) * l / 2 - 1); print t }'; }
# The price of the next car at counter L, from the default of 100 at counter 1.
price() { awk -v l="$1" -v s="$2" 'BEGIN { print 100 + s * (l * (l + 1) / 2 - 1) }'; }

new_episode() {
  rm -rf "$dir"; mkdir -p "$dir"
  printf 'faretown-prefs 1\ntotalMoney float %s\nend\n' "$start_money" > "$dir/prefs.txt"
  gap=0
}

read_save() {  # into money t v b goal_saved
  money=$(value "$dir/prefs.txt" totalMoney 0) goal_saved=$(value "$dir/prefs.txt" goal 0)
  t=$(value "$dir/prefs.txt" tLevel 1); v=$(value "$dir/prefs.txt" vLevel 1); b=$(value "$dir/prefs.txt" bLevel 1)
}

kills=0 in_save=0 verified=0
started=$SECONDS
new_episode
while (( kills < want && SECONDS - started < budget )); do
  if (( kills > 0 && kills % episode_kills == 0 )); then new_episode; fi
  read_save; money0=$money t0=$t v0=$v b0=$b

  "$bin" --headless --autoplay --seconds 100000 --seed $((RANDOM + 1)) --data-dir "$dir" \
    > /dev/null 2> "$work/run.err" &
  pid=$!
  sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.3f", 0.02 + 0.18 * r / 32767 }')"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  kills=$((kills + 1))
  [[ -e $dir/prefs.txt.tmp || -e $dir/prefs.txt.bak.tmp ]] && in_save=$((in_save + 1))

  grep -E 'damaged|cannot' "$work/run.err" && fail "the killed run reported a problem"
  for f in "$dir/prefs.txt" "$dir/prefs.txt.bak"; do
    [[ -e $f ]] || continue
    r=$(check_file "$f"); [[ $r == ok ]] || fail "$(basename "$f"): $r"
  done
  ls "$dir" | grep -q damaged && fail "a file was kept aside as damaged"

  read_save
  for class in "t $t $t0 70 pPrice" "v $v $v0 90 vPrice" "b $b $b0 140 bPrice"; do
    read -r name l l0 step key <<< "$class"
    (( l >= l0 )) || fail "$name counter went back from $l0 to $l"
    saved=$(value "$dir/prefs.txt" "$key" 100)
    [[ $(awk -v a="$saved" -v b="$(price "$l" "$step")" 'BEGIN { print (a == b) }') == 1 ]] ||
      fail "$key is $saved but the $name counter $l needs $(price "$l" "$step")"
  done
  cost=$(awk -v a="$(spent "$t0" "$t" 70)" -v b="$(spent "$v0" "$v" 90)" -v c="$(spent "$b0" "$b" 140)" \
    'BEGIN { print a + b + c }')
  earned=$(awk -v m1="$money" -v m0="$money0" -v c="$cost" 'BEGIN { print m1 - m0 + c }')
  [[ $(awk -v e="$earned" 'BEGIN { print (e >= 0) }') == 1 ]] ||
    fail "money went from $money0 to $money with purchases of $cost: $earned lost"

  if [[ -e $dir/events.jsonl ]]; then
    awk '!/^\{.*\}$/ { exit 1 }' "$dir/events.jsonl" || fail "events.jsonl holds a torn line"
    logged=$(grep -c '"af_purchase"' "$dir/events.jsonl")
  else
    logged=0
  fi
  new_gap=$(( t + v + b - 3 - logged ))
  (( new_gap >= 0 )) || fail "$logged purchases logged but only $((t + v + b - 3)) saved"
  (( new_gap <= gap + 1 )) || fail "purchases saved ran ahead of the log by more than one kill"
  gap=$new_gap

  # The next start must restore what the file holds (a stored 0 starts as 30).
  "$bin" --headless --seconds 1.5 --data-dir "$dir" --dump-state "$work/dump.json" \
    > /dev/null 2> "$work/verify.err" || fail "the run after the kill failed: $(cat "$work/verify.err")"
  [[ -s $work/verify.err ]] && fail "the run after the kill said: $(cat "$work/verify.err")"
  field() { grep -o "\"$1\":[^,}]*" "$work/dump.json" | head -1 | cut -d: -f2; }
  expect=$(awk -v m="$money" 'BEGIN { print (m == 0 ? 30 : m) }')
  # A purchase or fare saved just before the kill can reach a goal the chain had not yet counted:
  # the next start pays that reward once, and its goal has moved on.
  goal_now=$(grep -o '"goal":{"index":[0-9]*' "$work/dump.json" | grep -o '[0-9]*$')
  if [[ -n $goal_now ]] && (( goal_now > goal_saved )); then
    [[ $(awk -v a="$(field totalMoney)" -v b="$expect" 'BEGIN { print (a > b) }') == 1 ]] ||
      fail "the next run reached goal $goal_now from $goal_saved but paid nothing: money $(field totalMoney)"
  else
    [[ $(awk -v a="$(field totalMoney)" -v b="$expect" 'BEGIN { print (a == b) }') == 1 ]] ||
      fail "saved money $money but the next run has $(field totalMoney)"
  fi
  for pair in "tLevel $t" "vLevel $v" "bLevel $b"; do
    read -r key l <<< "$pair"
    [[ $(field "$key") == "$l" ]] || fail "saved $key $l but the next run has $(field "$key")"
  done
  # A restored fleet comes into the town a few cars at a time: those still waiting count too.
  cars=$(( $(grep -o '"currentCarNumber"' "$work/dump.json" | wc -l) + $(field carsWaiting) ))
  (( cars == t + v + b )) || fail "saved fleet $((t + v + b)) but the next run has $cars cars (in town or waiting)"
  verified=$((verified + 1))

  # Start afresh once the money is spent or the fleet gets large enough to slow the runs.
  if [[ $(awk -v m="$money" 'BEGIN { print (m < 100) }') == 1 ]] || (( t + v + b > 30 )); then
    new_episode
  fi
done

echo "kill_test: $kills kills survived in $((SECONDS - started)) s ($in_save during a save, $verified restores checked)"
(( kills >= min_kills )) || { echo "kill_test: only $kills kills within ${budget} s; at least $min_kills needed" >&2; exit 1; }
