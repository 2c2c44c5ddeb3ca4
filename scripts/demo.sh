#!/usr/bin/env bash
# The demo: the test host loads the installed bundle, prints its factory, classes and
# parameters, plays two seconds of a -18 dBFS sine through it with a +6 dB pre-gain and
# prints the level that came through; then a picture of the editor with a tone on its
# meters is drawn with the bundle's own bitmaps and fonts.
set -euo pipefail
build="$1"
bundle="$2"
"$build/tools/host/qvhost" "$bundle" --host "Quarvel2 demo" --signal sine --seconds 2 --rate 48000 \
  --set "PreGain Left=6" --set "PreGain Right=6"
"$build/tools/editorshot/qveditorshot" "$bundle/Contents/Resources" "$build/quarvel2-editor.png" --theme 1
