#!/usr/bin/env bash
# Fails when a file of a layer includes a header of a layer it may not use.
# What each folder may include is read from the "# May include:" line of its
# CMakeLists.txt, so that comment is the rule and this script enforces it.
# Includes are flat ("DialogSeam.h"): a header is placed by the folder that
# holds it; headers of no layer (Qt, system, generated) are not checked.
# tests/ and bench/ may include anything and are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(core exams/engine documents/process documents/word documents/workbook documents/papers ui exams records documents services shell)

declare -A home      # header name -> folder that holds it
declare -A allowed   # folder -> space-separated folders it may include
status=0

for dir in "${layers[@]}"; do
  rule="$(grep -m1 '^# May include:' "$dir/CMakeLists.txt" || true)"
  if [ -z "$rule" ]; then
    echo "$dir/CMakeLists.txt: no \"# May include:\" line" >&2
    status=1
    continue
  fi
  rule="${rule#\# May include: }"
  case "$rule" in
    every\ layer*) allowed[$dir]="${layers[*]}" ;;
    nothing*) allowed[$dir]="" ;;
    *) allowed[$dir]="$(tr -d ',.' <<<"$rule" | sed 's#/ # #g; s#/$##')" ;;
  esac
  for h in "$dir"/*.h "$dir"/*.h.in; do
    [ -e "$h" ] || continue
    name="$(basename "${h%.in}")"
    if [ -n "${home[$name]:-}" ]; then
      echo "$h: header name also in ${home[$name]}/ (flat includes need unique names)" >&2
      status=1
    fi
    home[$name]="$dir"
  done
done

for dir in "${layers[@]}"; do
  for f in "$dir"/*.h "$dir"/*.cpp; do
    [ -e "$f" ] || continue
    while IFS=: read -r line inc; do
      inc="${inc#*\"}"
      inc="${inc%%\"*}"
      target="${home[$(basename "$inc")]:-}"
      [ -n "$target" ] && [ "$target" != "$dir" ] || continue
      if [[ " ${allowed[$dir]} " != *" $target "* ]]; then
        echo "$f:$line: includes $inc from $target/, but $dir/ may include only: ${allowed[$dir]:-nothing}" >&2
        status=1
      fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" || true)
  done
done

if [ "$status" -eq 0 ]; then echo "Layers: every include stays within its layer's rule."; fi
exit "$status"
