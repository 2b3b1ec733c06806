#!/usr/bin/env bash
# Fails when two of our shared libraries both define (not just inline) the same exported symbol. On Linux
# the first library loaded wins for every caller, so two classes of one name in two libraries would run
# each other's code. The module entry points are looked up per library and may repeat.
set -euo pipefail
dir="$1"
allowed='^(GetClassObject|Init|Release|_init|_fini|__bss_start|_edata|_end)$'
mapfile -t libs < <(find "$dir" -maxdepth 1 -name 'lib*.so' | sort)
clashes=$(for lib in "${libs[@]}"; do
    nm -D --defined-only "$lib" | awk -v lib="$(basename "$lib")" '$2 ~ /^[TDBR]$/ {print $3 "\t" lib}'
  done | sort -u | awk -F'\t' -v ok="$allowed" '$1 !~ ok {n[$1]++; where[$1] = where[$1] " " $2}
    END {for (s in n) if (n[s] > 1) print s ":" where[s]}' | sort)
# A strong definition that also exists as an inline (weak) copy elsewhere is just as unsafe.
weak_vs_strong=$(for lib in "${libs[@]}"; do
    nm -D --defined-only "$lib" | awk -v lib="$(basename "$lib")" '$2 ~ /^[TDBRWV]$/ {k = ($2 ~ /[WV]/) ? "w" : "s"; print $3 "\t" k "\t" lib}'
  done | sort -u | awk -F'\t' -v ok="$allowed" '$1 !~ ok {if ($2 == "s") s[$1] = s[$1] " " $3; else w[$1] = w[$1] " " $3}
    END {for (x in s) if (x in w) print x ": defined in" s[x] ", inline in" w[x]}' | sort)
if [[ -n "$clashes$weak_vs_strong" ]]; then
  echo "symbols defined by more than one library:"
  [[ -n "$clashes" ]] && echo "$clashes" | c++filt
  [[ -n "$weak_vs_strong" ]] && echo "$weak_vs_strong" | c++filt
  exit 1
fi
echo "${#libs[@]} libraries, no symbol defined twice"
