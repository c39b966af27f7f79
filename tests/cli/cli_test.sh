#!/usr/bin/env bash
# The roket binary as a user runs it: exit codes, messages and the state dump.
set -u
roket="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0
check() {  # check NAME CONDITION...
  local name="$1"; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $name"; fi
}

"$roket" --headless --scene Oyun --frames 120 --dump --store memory >"$tmp/dump.json" 2>"$tmp/err"
check "a headless run exits 0" test $? -eq 0
check "the dump names the scene" grep -q '"scene":"Oyun"' "$tmp/dump.json"
check "the dump counts 120 frames" grep -q '^{"frame":120,' "$tmp/dump.json"
"$roket" --headless --scene Oyun --frames 1 --dump --store memory >"$tmp/first.json" 2>"$tmp/err"
check "the first frame shows the score label 0.00" grep -q '"skorText":"0.00"' "$tmp/first.json"

"$roket" --headless --frobnicate >/dev/null 2>"$tmp/err"
check "an unknown option exits 2" test $? -eq 2
check "an unknown option is named" grep -q "unknown option '--frobnicate'" "$tmp/err"

printf '0 quit\n5 fly away\n' >"$tmp/bad.scenario"
"$roket" --headless --store memory --scenario "$tmp/bad.scenario" >/dev/null 2>"$tmp/err"
check "a bad scenario line exits 2" test $? -eq 2
check "a bad scenario line gives its file and line" grep -q "bad.scenario:2: unknown command 'fly'" "$tmp/err"

printf 'colour = "red"\n' >"$tmp/bad.toml"
"$roket" --headless --store memory --settings "$tmp/bad.toml" >/dev/null 2>"$tmp/err"
check "a bad settings line exits 2" test $? -eq 2
check "a bad settings line gives its file and line" grep -q "bad.toml:1: unknown setting 'colour'" "$tmp/err"

printf '0 set-int coinDegeri 41\n3 quit\n' | "$roket" --headless --scenario - --store "$tmp/save.db" >/dev/null 2>&1
printf '0 dump\n0 quit\n' | "$roket" --headless --scenario - --store "$tmp/save.db" >"$tmp/again.json" 2>/dev/null
check "coins survive a relaunch" grep -q '"coinDegeri":41' "$tmp/again.json"

# The per-user settings.toml is read unless --settings names another file.
mkdir -p "$tmp/xdg/Roket/Roket"
printf 'store = "%s"\n' "$tmp/from-settings.db" >"$tmp/xdg/Roket/Roket/settings.toml"
printf '0 set-int coinDegeri 7\n3 quit\n' | XDG_DATA_HOME="$tmp/xdg" "$roket" --headless --scenario - >/dev/null 2>&1
check "the per-user settings file is read" test -s "$tmp/from-settings.db"
printf 'colour = "red"\n' >"$tmp/xdg/Roket/Roket/settings.toml"
XDG_DATA_HOME="$tmp/xdg" "$roket" --headless --frames 1 --store memory >/dev/null 2>"$tmp/err"
check "a bad line in the per-user settings file exits 2" test $? -eq 2
check "... naming the file and line" grep -q "Roket/settings.toml:1: unknown setting 'colour'" "$tmp/err"
printf 'log = "info"\n' >"$tmp/good.toml"
XDG_DATA_HOME="$tmp/xdg" "$roket" --headless --frames 1 --store memory --settings "$tmp/good.toml" >/dev/null 2>&1
check "--settings stands in for the per-user settings file" test $? -eq 0

head -c 4096 /dev/urandom >"$tmp/garbage.db"
"$roket" --headless --frames 2 --store "$tmp/garbage.db" >/dev/null 2>"$tmp/err"
check "a damaged save file does not stop the game" test $? -eq 0
check "a damaged save file is reported in one line" test "$(grep -c 'garbage.db' "$tmp/err")" -eq 1
check "a damaged save file is moved aside, not deleted" bash -c "ls '$tmp' | grep -q 'garbage.db.damaged'"

"$roket" --headless --scene Oyun --bot --frames 600 --dump --store memory >"$tmp/bot.json" 2>"$tmp/err"
check "a dump of the built-in player's run exits 0" test $? -eq 0
check "with --dump standard output holds only JSON lines" bash -c "! grep -qv '^{.*}\$' '$tmp/bot.json'"
check "the dump carries the height reached" grep -q '"bot":{"heightReached":' "$tmp/bot.json"
check "the height reached goes to standard error" grep -q '^height reached: ' "$tmp/err"
"$roket" --headless --scene Oyun --bot --frames 60 --store memory >"$tmp/out" 2>/dev/null
check "without --dump the height reached stays on standard output" grep -q '^height reached: ' "$tmp/out"

# Bad input ends in a one-line refusal with exit 2, or is survived; never a hang or an abort.
refused() {  # refused NAME EXPECTED-TEXT ARGS...   (standard input from $tmp/in)
  local name="$1" text="$2"; shift 2
  timeout 60 "$roket" --headless --store memory "$@" <"$tmp/in" >/dev/null 2>"$tmp/err"
  local rc=$?
  check "$name exits 2" test $rc -eq 2
  check "$name says why in one line" bash -c "[ \"\$(wc -l <'$tmp/err')\" -eq 1 ] && grep -qF -- \"$text\" '$tmp/err'"
}
: >"$tmp/in"
refused "--settings as the last word" "--settings: needs a value" --settings
refused "--settings naming a folder" "$tmp: is a folder" --settings "$tmp"
refused "--scenario naming a folder" "$tmp: is a folder" --scenario "$tmp"
refused "--scenario /dev/zero" "/dev/zero: is a character device, not a regular file" --scenario /dev/zero
truncate -s 5M "$tmp/huge.scenario"
refused "a scenario of 5 MB" "huge.scenario: longer than" --scenario "$tmp/huge.scenario"
# A FIFO with no writer would block the game for ever before its first frame.
mkfifo "$tmp/fifo"
refused "--scenario naming a FIFO" "$tmp/fifo: is a FIFO, not a regular file" --scenario "$tmp/fifo"
refused "--settings naming a FIFO" "$tmp/fifo: is a FIFO, not a regular file" --settings "$tmp/fifo"
mkdir -p "$tmp/fifo-xdg/Roket/Roket"
mkfifo "$tmp/fifo-xdg/Roket/Roket/settings.toml"
XDG_DATA_HOME="$tmp/fifo-xdg" timeout 60 "$roket" --headless --frames 1 --store memory >/dev/null 2>"$tmp/err"
check "a FIFO as the per-user settings file is passed over" test $? -eq 0
check "... in one line" bash -c "[ \"\$(wc -l <'$tmp/err')\" -eq 1 ] && grep -q 'settings.toml: is a FIFO, not a regular file; settings file ignored' '$tmp/err'"
printf '0 set-position Karakter 1e6 1e6\n' >"$tmp/in"
refused "a position far outside the world" "<stdin>:1: set-position: '1e6' is outside the world" --scene Oyun --scenario -
printf '0 set-int coin\377 1\n' >"$tmp/in"
refused "a key that is not UTF-8" "<stdin>:1: set-int: the key is not valid UTF-8" --scenario -
printf '0 time-scale 1e30\n5 set-position Karakter 99999 -99999\n30 quit\n' | \
  timeout 60 "$roket" --headless --scene Oyun --store memory --scenario - --dump >"$tmp/out" 2>"$tmp/err"
check "a huge time scale and a far position are survived" test $? -eq 0
check "... and the run still dumps its state" grep -q '^{"frame":30,' "$tmp/out"

"$roket" --headless --scene Oyun --frames 2 --dump --store memory --screen 600x800 >"$tmp/wide.json" 2>"$tmp/err"
check "--screen sets the headless screen" python3 -c "
import json, sys
d = json.load(open('$tmp/wide.json'))
pause = [u for u in d['ui'] if u['name'] == 'DurdurButonu'][0]
sys.exit(0 if abs(pause['x'] + pause['w'] - 588) < 1 else 1)"
for bad in 600 0x800 600x 600x-1 axb 99999x800 450x20000 16385x16385; do
  "$roket" --headless --store memory --screen "$bad" >/dev/null 2>"$tmp/err"
  check "--screen $bad exits 2" test $? -eq 2
  check "--screen $bad is explained" grep -q "is not WIDTHxHEIGHT" "$tmp/err"
done

# Without a display a plain launch says so and plays the demo, keeping out of the player's file.
env -u DISPLAY -u WAYLAND_DISPLAY "$roket" --frames 120 --store "$tmp/player.db" >"$tmp/out" 2>"$tmp/err"
check "without a display the demo exits 0" test $? -eq 0
check "... says there is no display" grep -q 'playing the headless demo' "$tmp/err"
check "... and prints the height its player reached" grep -q '^height reached: ' "$tmp/out"

"$roket" --version >"$tmp/out"
check "--version prints the version" grep -q '^roket ' "$tmp/out"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
