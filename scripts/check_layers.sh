#!/usr/bin/env bash
# The folders of src/ are layers: a file may include its own folder and the
# folders below it, never one above. Prints every include that breaks this
# and exits 1 if there is one.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

# Bottom to top.
LAYERS=(core media rooms objects actors game screens app)

rank_of() {
  local i
  for i in "${!LAYERS[@]}"; do
    [[ ${LAYERS[$i]} == "$1" ]] && { echo "$i"; return; }
  done
  echo -1
}

status=0
for folder in src/*/; do
  folder=${folder%/}
  name=${folder#src/}
  own=$(rank_of "$name")
  if [[ $own -lt 0 ]]; then
    echo "check_layers: $folder is not a known layer (add it to LAYERS in $0)"
    status=1
    continue
  fi
  while IFS=: read -r file line text; do
    target=$(sed -E 's/^#include "([^/"]+)\/.*/\1/' <<<"$text")
    [[ $target == "$text" ]] && continue  # no folder in the include
    rank=$(rank_of "$target")
    if [[ $rank -lt 0 || $rank -gt $own ]]; then
      echo "check_layers: $file:$line includes \"${text#*\"}, a layer above $name"
      status=1
    fi
  done < <(grep -n '^#include "' "$folder"/*.cpp "$folder"/*.h 2>/dev/null)
done
[[ $status -eq 0 ]] && echo "check_layers: every include of src/ runs downward"
exit $status
