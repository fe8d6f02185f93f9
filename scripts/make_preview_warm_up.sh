#!/usr/bin/env bash
# Writes ui/public/preview_warm_up.mp4: a few black frames of 64 × 36 with a little silence, in the
# codecs of our recordings (H.264 in 4:2:0 and AAC in MP4), which the library window shows once,
# unseen, so that the web view has loaded its decoders and prepared its drawing of video before a
# recording is opened. Run it again after the recordings' codecs change; the output is deterministic.
set -euo pipefail
cd "$(dirname "$0")/.."
ffmpeg -v error -y -f lavfi -i color=c=black:size=64x36:rate=30 -f lavfi -i anullsrc=r=48000:cl=stereo -t 0.2 \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p -x264-params threads=1 -c:a aac -b:a 32k \
  -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -movflags +faststart \
  ui/public/preview_warm_up.mp4
