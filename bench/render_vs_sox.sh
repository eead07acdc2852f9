#!/usr/bin/env bash
# Batch pictures of audio files: "pel-cli render" on all cores against sox
# drawing the same files one after another. 100 WAV files of 10 s each
# (48 kHz, 16 bit, a tone sweep over noise) become 100 PNG pictures either
# way; prints both times and their ratio.
#
#   bench/render_vs_sox.sh [FILES]    (default 100; needs scripts/build and sox)
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-100}
cli=${PEL_BUILD_DIR:-build}/pel-cli
[ -x "$cli" ] || { echo "build first: scripts/build" >&2; exit 2; }
command -v sox >/dev/null || { echo "sox is missing: scripts/setup" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/wav" "$work/pel" "$work/sox"
for i in $(seq 1 "$files"); do
    name=$(printf 'take%03d' "$i")
    sox -q -n -r 48000 -b 16 -c 1 "$work/wav/$name.wav" \
        synth 10 sine $((100 + 37 * i))-$((4000 + 97 * i)) pinknoise vol 0.5 remix -
done

seconds() { date +%s.%N; }

start=$(seconds)
"$cli" render "$work"/wav/*.wav -o "$work/pel" --format png >/dev/null
pel=$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }')

start=$(seconds)
for wav in "$work"/wav/*.wav; do
    sox "$wav" -n spectrogram -x 500 -y 513 -o "$work/sox/$(basename "$wav" .wav).png"
done
sox_time=$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { print b - a }')

made_pel=$(find "$work/pel" -name '*.png' | wc -l)
made_sox=$(find "$work/sox" -name '*.png' | wc -l)
printf 'files                 %d (10 s, 48 kHz, 16 bit)\n' "$files"
printf 'cores                 %d\n' "$(nproc)"
printf 'pel-cli render        %.2f s  (%d PNG, all cores)\n' "$pel" "$made_pel"
printf 'sox spectrogram       %.2f s  (%d PNG, one after another)\n' "$sox_time" "$made_sox"
awk -v s="$sox_time" -v p="$pel" 'BEGIN { printf "ratio sox / render    %.2f\n", s / p }'
