#!/usr/bin/env bash
# The whole game on random scenarios: every run ends with exit 0, or with exit 2 and a one-line
# refusal; never a hang, an abort, a sanitizer report or a dump that stops short. Seeded and
# reproducible: scenario N of a run uses seed BASE+N, and a find prints its seed, its command line and
# its scenario (also left in the folder printed) so that it can be cut down to a plain test.
#   scenario_explorer.sh ROKET BASE_SEED SECONDS
set -u
roket="$1"
base="${2:-1}"
seconds="${3:-15}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

names=(Karakter Kamera OyunYoneticisi CanvasDurdurma CanvasKaybettin CanvasOyunici YonTuslari MeteorUyari
  MenuLogo SolButonu SagButonu DurdurButonu DevamButonu DurdurmaYenidenButonu DurdurmaMenuButonu
  KaybettinYenidenButonu KaybettinMenuButonu buton OynaButonu MagazaButonu AyarlarButonu HediyeButonu
  K1Butonu K2Butonu K15Butonu K2SatinAlButonu K15SatinAlButonu MagazaGeriButonu AnaMenuMuzik AnaMenuSes
  VerileriSifirlaButonu SifirlamaEvetButonu SifirlamaHayirButonu AyarlarGeriButonu OyunDurdurmaMuzik
  OyunBittiSes KarakterMenu AyarlarMenu NoSuchObject)
calls=(AnaMenu.coinTest AnaMenu.verileriSifirla AnaMenu.YeniOyunOlustur AnaMenu.SceneAzalt
  AnaMenuKarakterler.karakterMenuyeGit KarakterSecim.KarakterArttir KarakterSecim.KarakterAzalt
  KarakterSecim.Onayla KarakterSecim.anaMenuyeDon MenuPanelleri.MagazayaGit MenuPanelleri.AyarlaraGit
  MenuPanelleri.SifirlamayiOnayla OyunYoneticisi.OyunBitti OyunYoneticisi.YenidenBaslat
  OyunYoneticisi.OyunDurdurma OyunYoneticisi.OyunDevam Nothing.AtAll)
keys=(coinDegeri secilenKarakterNo karakterNo K2SatinAlindi K15SatinAlindi oyunBitti ReklamIcinOyunBitti
  MuzikDurum SesDurum reklamBittiMenuyuKapat networkBekleniyor yuksekSkor SonOyundakiSkor)
ints=(0 1 -1 2 3 4 5 15 16 1000 2147483647 -2147483648 2147483646)
numbers=(0 -0 1 -1 0.5 2 3.7 10 15.4 -7 200 450 800 1e5 -1e5 99999.9 1e-45)
# Refused by the parser: one in twenty numbers, so that most scenarios run.
outside=(1e30 -3.4e38 3.4e38 nan inf 1e9 1e6)
scales=(0 1 0.5 2 10 60 1e9 1e30 3.4e38 1e-30)
verbs=(key tap press call set-position set-active set-int set-float delete-all time-scale dump
  reachability ad-load-ok ad-load-fail ad-finish ad-close)

pick() { local -n list=$1; echo "${list[RANDOM % ${#list[@]}]}"; }
number() { if ((RANDOM % 20 == 0)); then pick outside; else pick numbers; fi; }

scenario() {
  local lines=$((RANDOM % 25 + 1)) i frame verb
  for ((i = 0; i < lines; i++)); do
    frame=$((RANDOM % 150))
    verb=$(pick verbs)
    case "$verb" in
      key) echo "$frame key $(pick _keynames)" ;;
      tap) echo "$frame tap $(number) $(number)" ;;
      press) echo "$frame press $(pick names)" ;;
      call) echo "$frame call $(pick calls)" ;;
      set-position) echo "$frame set-position $(pick names) $(number) $(number)" ;;
      set-active) echo "$frame set-active $(pick names) $((RANDOM % 2))" ;;
      set-int) echo "$frame set-int $(pick keys) $(pick ints)" ;;
      set-float) echo "$frame set-float $(pick keys) $(number)" ;;
      time-scale) echo "$frame time-scale $(pick scales)" ;;
      reachability) echo "$frame reachability $(pick _reach)" ;;
      *) echo "$frame $verb" ;;
    esac
  done
  # Now and then a line no scenario should hold.
  if ((RANDOM % 8 == 0)); then printf '%d %s\n' $((RANDOM % 150)) "$(pick _junk)"; fi
  ((RANDOM % 3 == 0)) && echo "$((RANDOM % 200)) quit"
}
_keynames=(left right space escape)
_reach=(none carrier lan auto)
_junk=("set-int" "key up" "reachability wifi" "tap 1" "set-int coin$'\xff' 1" "fly away" "set-position Karakter 1e6 0" "time-scale -1"
  "set-float k 1e39" "key" "$(printf 'set-int k\xc3 1')" "call ." "$(head -c 300 /dev/zero | tr '\0' 'x')")

deadline=$((SECONDS + seconds))
runs=0
refusals=0
n=0
while ((SECONDS < deadline)); do
  seed=$((base + n))
  n=$((n + 1))
  RANDOM=$seed
  scene=$(((RANDOM % 2)) && echo Oyun || echo Giris)
  course=$(((RANDOM % 3)) && echo current || echo earlier)
  args=(--headless --scene "$scene" --course "$course" --seed "$seed" --dump --frames 200)
  ((RANDOM % 4 == 0)) && args+=(--bot)
  if ((RANDOM % 2)); then args+=(--store memory); else args+=(--store "$tmp/save-$((seed % 3)).db"); fi
  scenario >"$tmp/scenario"
  timeout 30 "$roket" "${args[@]}" --scenario "$tmp/scenario" >"$tmp/out" 2>"$tmp/err"
  rc=$?
  runs=$((runs + 1))
  problem=""
  if grep -qE 'runtime error|AddressSanitizer|LeakSanitizer|Assertion|terminate called' "$tmp/err"; then
    problem="a sanitizer report or an abort"
  elif [ "$rc" -eq 124 ]; then
    problem="a hang (no end within 30 s)"
  elif [ "$rc" -eq 2 ]; then
    refusals=$((refusals + 1))
    [ "$(grep -c . "$tmp/err")" -eq 1 ] && grep -q '^roket: ' "$tmp/err" || problem="a refusal that is not one line"
  elif [ "$rc" -ne 0 ]; then
    problem="exit $rc"
  elif ! tail -n 1 "$tmp/out" | grep -q '^{"frame":'; then
    problem="no state dump at the end"
  fi
  if [ -n "$problem" ]; then
    keep=$(mktemp -d /tmp/roket-explorer-find-XXXXXX)
    cp "$tmp/scenario" "$tmp/err" "$keep/"
    echo "FOUND $problem with seed $seed: $roket ${args[*]} --scenario $keep/scenario"
    echo "--- scenario:"; cat "$tmp/scenario"
    echo "--- standard error (last lines):"; tail -n 15 "$tmp/err"
    exit 1
  fi
done
echo "scenario explorer: $runs runs (seeds $base to $((base + n - 1))), $refusals refused before the run, nothing found"
