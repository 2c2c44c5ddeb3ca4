#!/usr/bin/env bash
# The demo: the test host prints the classes and parameters of the installed bundle and
# the level of a built-in test signal that came through it.
set -euo pipefail
build="$1"
bundle="$2"
"$build/tools/host/qvhost" --bundle "$bundle" --info --params --signal sine --seconds 2 --rate 48000
