#!/usr/bin/env bash
# The roket binary as a user runs it: exit codes, messages and the state dump.
set -u
roket="$(realpath "$1")"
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

# The per-user settings.toml ($XDG_CONFIG_HOME/roket/) is read unless --settings names another file.
mkdir -p "$tmp/xdg/roket"
printf 'language = "en"\n' >"$tmp/xdg/roket/settings.toml"
XDG_CONFIG_HOME="$tmp/xdg" "$roket" --headless --frames 1 --dump >"$tmp/out" 2>/dev/null
check "the per-user settings file is read" grep -q '"EnYuksekBaslik":"BEST"' "$tmp/out"
printf 'log = "debug"\nlang = "en"\n' >"$tmp/xdg/roket/settings.toml"
XDG_CONFIG_HOME="$tmp/xdg" "$roket" --headless --frames 1 >/dev/null 2>"$tmp/err"
check "a bad per-user settings file does not stop the game" test $? -eq 0
check "... it is named with its line and passed over" \
  grep -q "roket/settings.toml:2: unknown setting 'lang'; settings file passed over, the defaults used" "$tmp/err"
check "... with the defaults (no debug lines)" test "$(wc -l <"$tmp/err")" -eq 1
for question in --help -h --version; do
  XDG_CONFIG_HOME="$tmp/xdg" "$roket" $question >/dev/null 2>&1
  check "$question answers despite a bad per-user settings file" test $? -eq 0
done
printf 'log = "info"\n' >"$tmp/good.toml"
XDG_CONFIG_HOME="$tmp/xdg" "$roket" --headless --frames 1 --settings "$tmp/good.toml" >/dev/null 2>&1
check "--settings stands in for the per-user settings file" test $? -eq 0
printf 'log = info\n' >"$tmp/unquoted.toml"
"$roket" --headless --settings "$tmp/unquoted.toml" >/dev/null 2>"$tmp/err"
check "a settings line the reader cannot take is said in the game's words" \
  grep -qF "unquoted.toml:1: cannot read 'log = info': a setting is written name = value, with text in double quotes" "$tmp/err"
printf '[ads]\nload_delay = 0.5\ncountdown = "soon"\n' >"$tmp/ads.toml"
"$roket" --headless --frames 1 --settings "$tmp/ads.toml" >/dev/null 2>"$tmp/err"
check "a bad [ads] value is refused before the run" test $? -eq 2
check "... with its file and line" grep -qF "ads.toml:3: ads.countdown: 'soon' is not a number of seconds" "$tmp/err"

# A headless run, or the built-in player's, keeps nothing of the player's unless --store names a
# file: the README's own example sets the coins to 40.
home="$tmp/player-home"
mkdir -p "$home"
printf '0 set-int coinDegeri 40\n60 press DurdurButonu\n90 quit\n' |
  HOME="$home" "$roket" --headless --scene Oyun --scenario - --dump >/dev/null 2>&1
HOME="$home" "$roket" --headless --scene Oyun --bot --frames 300 >/dev/null 2>&1
check "headless and --bot runs without --store write nothing in the home folder" \
  test -z "$(find "$home" -mindepth 1 -print -quit)"
HOME="$home" "$roket" --help >/dev/null; HOME="$home" "$roket" --version >/dev/null
check "--help and --version create nothing" test -z "$(find "$home" -mindepth 1 -print -quit)"
HOME="$tmp/no/such/home" "$roket" --headless --frames 1 >/dev/null 2>&1
check "a home folder that does not exist is not made" test ! -e "$tmp/no"
(cd "$tmp" && "$roket" --store --headless --frames 1 >/dev/null 2>"$tmp/err")
check "a value that is an option is refused" test $? -eq 2
check "... naming the option left without its value" grep -qF -- "--store: needs a value ('--headless' is an option)" "$tmp/err"
check "... and makes no file named after the option" test ! -e "$tmp/--headless"
"$roket" --headless --frames 1 --store /proc/version >/dev/null 2>"$tmp/err"
check "a save in a folder that takes no new files says so" grep -qF "/proc takes no new files, so its journal /proc/version-wal cannot be made" "$tmp/err"

# What earlier builds kept beside the save (~/.local/share/Roket/Roket/) moves to its folder once.
home="$tmp/earlier-home"
mkdir -p "$home/.local/share/Roket/Roket/art-cache"
printf 'language = "en"\n' >"$home/.local/share/Roket/Roket/settings.toml"
printf 'png' >"$home/.local/share/Roket/Roket/art-cache/coin.png"
printf 'db' >"$home/.local/share/Roket/Roket/roket.db"
HOME="$home" "$roket" --headless --frames 1 >/dev/null 2>"$tmp/err"
check "earlier settings move to ~/.config/roket" cmp -s "$home/.config/roket/settings.toml" <(printf 'language = "en"\n')
check "... saying so once" test "$(grep -c 'settings moved from' "$tmp/err")" -eq 1
check "the earlier art cache moves to ~/.cache/roket" test -f "$home/.cache/roket/art-cache/coin.png"
check "the save stays where it was" cmp -s "$home/.local/share/Roket/Roket/roket.db" <(printf 'db')
HOME="$home" "$roket" --headless --frames 1 >/dev/null 2>"$tmp/err"
check "... and nothing moves a second time" test ! -s "$tmp/err"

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
mkdir -p "$tmp/fifo-xdg/roket"
mkfifo "$tmp/fifo-xdg/roket/settings.toml"
XDG_CONFIG_HOME="$tmp/fifo-xdg" timeout 60 "$roket" --headless --frames 1 --store memory >/dev/null 2>"$tmp/err"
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

# A window, where Xvfb is installed: what a desktop player meets at start and at the end.
if command -v xvfb-run >/dev/null; then
  # Under the sanitizers the X and GL libraries' own leaks at exit (unloaded by then, so no
  # suppression can name them) would turn every window run's exit code to 1.
  inx() { ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }
  home="$tmp/window-home"
  mkdir -p "$home"
  HOME="$home" inx "$roket" --window --frames 20 --dump >"$tmp/out" 2>"$tmp/err"
  check "a window stops after --frames and prints --dump" grep -q '^{"frame":20,' "$tmp/out"
  check "... saving in the per-user data folder" test -f "$home/.local/share/Roket/Roket/roket.db"
  check "... its art cache in the cache folder" test -d "$home/.cache/roket/art-cache"
  check "no ALSA noise before the one line on sound" bash -c "! grep -q '^ALSA lib' '$tmp/err'"
  check "... and that one line" test "$(grep -c 'the game plays silent' "$tmp/err")" -le 1
  (cd "$tmp" && HOME="$home" XDG_DATA_HOME=rel XDG_CACHE_HOME='~/cache' inx "$roket" --window --frames 5 >/dev/null 2>&1)
  check "relative XDG folders are ignored" test ! -e "$tmp/rel" -a ! -e "$tmp/~"
  inx env -u HOME "$roket" --window --frames 3 >/dev/null 2>"$tmp/err"
  check "an unset HOME is given as the reason nothing is saved" grep -q 'no per-user data folder (HOME is not set)' "$tmp/err"
  HOME="$home" inx "$roket" --window --frames 3 --store memory --screen 2000x3000 --log info >/dev/null 2>"$tmp/err"
  check "a window larger than the display is shrunk to fit it, on screen" \
    grep -q 'window: opened 682x1024 pixels at [0-9]*,[0-9]*,' "$tmp/err"
  # Closing the window (SDL takes SIGTERM for it) in the middle of a run: the run counts.
  printf '0 set-int coinDegeri 5\n' >"$tmp/run.txt"
  HOME="$home" ROKET_SCREENSHOT_DIR="$tmp" ROKET_SCREENSHOTS=60:running inx bash -c \
    "'$roket' --window --scene Oyun --store '$tmp/closed.db' --scenario '$tmp/run.txt' & pid=\$!
     for i in \$(seq 600); do [ -f '$tmp/running.png' ] && break; sleep 0.1; done
     kill -TERM \$pid; wait \$pid" >/dev/null 2>&1
  check "the window closed by the player ends cleanly" test $? -eq 0
  printf '0 dump\n0 quit\n' | "$roket" --headless --scenario - --store "$tmp/closed.db" >"$tmp/out" 2>/dev/null
  check "a run ended by closing the window counts as a run" grep -q '"istatistikOyun":1' "$tmp/out"
fi
DISPLAY=:77 "$roket" --frames 3 >/dev/null 2>"$tmp/err"
check "an unreachable display is said plainly" grep -qF 'the display DISPLAY=:77 cannot be reached' "$tmp/err"
check "... with nothing else about it" bash -c "! grep -q 'XDG_RUNTIME_DIR' '$tmp/err'"
DISPLAY= WAYLAND_DISPLAY= "$roket" --frames 3 >/dev/null 2>"$tmp/err"
check "an empty DISPLAY is no display" grep -qF 'neither DISPLAY nor WAYLAND_DISPLAY is set' "$tmp/err"
check "... and no driver is asked" bash -c "! grep -q 'XDG_RUNTIME_DIR' '$tmp/err'"

# The daily course: the day's seed whatever --seed says, the day's best apart, its replay verified.
"$roket" --headless --daily --date 2027-01-04 --seed 5 --frames 5 --dump >"$tmp/d1.json"
"$roket" --headless --daily --date 2027-01-04 --seed 9 --frames 5 --dump >"$tmp/d2.json"
"$roket" --headless --daily --date 2027-01-05 --seed 5 --frames 5 --dump >"$tmp/d3.json"
objects() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["objects"])' "$1"; }
check "a daily course is the same whatever the seed" test "$(objects "$tmp/d1.json")" = "$(objects "$tmp/d2.json")"
check "... and another the next day" test "$(objects "$tmp/d1.json")" != "$(objects "$tmp/d3.json")"
# One press, then the climber falls from the top of its ladder: a short run to its game over.
printf '200 key right\n2000 quit\n' | "$roket" --headless --daily --date 2026-06-01 --scenario - --dump \
  --record "$tmp/daily.rkr" >"$tmp/d4.json" 2>/dev/null
check "a daily run keeps the day's best" grep -q '"gunlukEnIyi20260601":' "$tmp/d4.json"
check "... and leaves the ordinary best" bash -c "! grep -q '\"yuksekSkor\":' '$tmp/d4.json'"
"$roket" --replay "$tmp/daily.rkr" --verify --date 2027-03-03 >"$tmp/out" 2>&1
check "a daily run's replay verifies on another day" test $? -eq 0
for bad in "--date 2027-02-29" "--date tomorrow" "--daily --scene Giris" "--daily --replay $tmp/daily.rkr"; do
  # shellcheck disable=SC2086
  "$roket" --headless $bad >/dev/null 2>"$tmp/err"
  check "'$bad' is refused" test $? -eq 2
done

"$roket" --version >"$tmp/out"
check "--version prints the version" grep -q '^roket ' "$tmp/out"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
