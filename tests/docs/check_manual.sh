#!/bin/sh
# The manual page renders without a warning, and names every option that zol --help and
# zol print --help show.
set -eu
zol=$1
manual=$2
warnings=$(groff -ww -z -man "$manual" 2>&1)
[ -z "$warnings" ] || { echo "groff warns: $warnings"; exit 1; }
warnings=$(MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "man warns: $warnings"; exit 1; }
text=$(MANWIDTH=80 man -l "$manual" 2>/dev/null | col -b)
missing=0
for option in $( { "$zol" --no-config --help; "$zol" print --no-config --help; } |
                 grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
  printf '%s\n' "$text" | grep -q -- "$option" || { echo "not in the manual: $option"; missing=1; }
done
printf '%s\n' "$text" | grep -q 'zol print' || { echo "no zol print in the manual"; missing=1; }
for word in CUPS_SERVER XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME SDL_VIDEODRIVER 'EXIT STATUS' zol.conf \
            'pipe:COMMAND' 'cups:QUEUE' 'file:FOLDER/'; do
  printf '%s\n' "$text" | grep -q -- "$word" || { echo "not in the manual: $word"; missing=1; }
done
exit $missing
