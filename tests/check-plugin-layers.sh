#!/usr/bin/env bash
# Fails when a file of the effect includes a header of a later layer: every #include in
# PLUGIN_DIR is resolved as the compiler would (a quoted name beside the including file first,
# then from PLUGIN_DIR, which is on the include path) and the folder it lands in must be the
# including file's own or one below it in LAYERS. Folders of PLUGIN_DIR outside LAYERS fail too.
# usage: check-plugin-layers.sh PLUGIN_DIR "LAYER..."   (LAYERS from the bottom up)
set -euo pipefail

if [ $# -ne 2 ] || [ ! -d "$1" ]; then
  echo "usage: $0 PLUGIN_DIR \"LAYER...\" (the layers from the bottom up)" >&2
  exit 2
fi
root=$(realpath "$1")
read -ra layers <<<"${2//;/ }"
if [ ${#layers[@]} -eq 0 ]; then
  echo "$0: no layers given" >&2
  exit 2
fi

declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'
violations=()
files=0
for dir in "$root"/*/; do
  folder=$(basename "$dir")
  [ -n "${rank[$folder]+set}" ] || violations+=("$folder/: a folder with no place in the layers (${layers[*]})")
done

while IFS= read -r -d '' file; do
  rel=${file#"$root"/}
  own=${rel%%/*}
  [ "$own" != "$rel" ] || continue
  [ -n "${rank[$own]+set}" ] || continue
  files=$((files + 1))
  while IFS= read -r line; do
    number=${line%%:*}
    text=${line#*:}
    [[ $text =~ $include ]] || continue
    name=${BASH_REMATCH[2]}
    target=$(realpath -m "$root/$name")
    if [ "${BASH_REMATCH[1]}" = '"' ] && [ -e "$(dirname "$file")/$name" ]; then
      target=$(realpath -m "$(dirname "$file")/$name")
    fi
    case $target in "$root"/*/*) ;; *) continue ;; esac
    into=${target#"$root"/}
    into=${into%%/*}
    [ -d "$root/$into" ] || continue
    if [ -z "${rank[$into]+set}" ]; then
      violations+=("$rel:$number: includes \"$name\" from $into/, which has no place in the layers")
    elif [ "${rank[$into]}" -gt "${rank[$own]}" ]; then
      violations+=("$rel:$number: includes \"$name\" from $into/, a layer above $own/")
    fi
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "$root" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' \
                                 -o -name '*.inl' \) -print0 | sort -z)

if [ ${#violations[@]} -gt 0 ]; then
  echo "includes inside $root must point down the layers (${layers[*]}):"
  printf '  %s\n' "${violations[@]}"
  echo "${#violations[@]} includes or folders break the layer order"
  exit 1
fi
echo "$files files of ${layers[*]} include only their own layer or those below it"
