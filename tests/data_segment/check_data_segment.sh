#!/bin/sh
# Lists every record of the accessory's data segment in a linked program (name, address,
# size) and checks that each lies inside the segment, that the segment fits 64 KiB, and that
# records the desktop reads through far addresses are there.
set -eu
program=$1
symbols=$(objdump -t "$program")
start=$(echo "$symbols" | awk '$NF == "__start_acc_data" { print $1 }')
stop=$(echo "$symbols" | awk '$NF == "__stop_acc_data" { print $1 }')
[ -n "$start" ] && [ -n "$stop" ] || { echo "no acc_data section in $program"; exit 1; }
lo=$((0x$start)); hi=$((0x$stop))
echo "data segment: $((hi - lo)) bytes"
bad=0
[ $((hi - lo)) -le 65536 ] || { echo "data segment exceeds 64 KiB"; bad=1; }
# objdump -t: address, flags, section, size, [.hidden], name.
records=$(echo "$symbols" | awk '$NF !~ /_acc_data$/ {
  for (i = 2; i < NF; ++i) if ($i == "acc_data") { print $1, $(i + 1), $NF; break } }')
[ -n "$records" ] || { echo "no records"; exit 1; }
echo "$records" | { while read -r addr size name; do
    a=$((0x$addr)); s=$((0x$size))
    printf '  %6d bytes at +%-6d %s\n' "$s" $((a - lo)) "$name"
    if [ "$a" -lt "$lo" ] || [ $((a + s)) -gt "$hi" ]; then echo "outside the segment: $name"; exit 1; fi
  done; }
for name in control_table app_block message_buffer calc_menu_text top_window; do
  echo "$records" | grep -q "$name" || { echo "missing from the segment: $name"; bad=1; }
done
exit $bad
