#!/usr/bin/env bash
# Installs what the build, the tests and the game need, and fetches luabind's source.
# Idempotent: a second run installs nothing and reuses the cached source.
set -euo pipefail
# Everything but the final line (the luabind source folder) goes to stderr.
exec 3>&1 1>&2

PACKAGES=(
  build-essential cmake pkg-config dpkg-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  liblua5.1-0-dev libboost-dev libtinyxml-dev libexpat1-dev
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libstb-dev
  libvorbis-dev libogg-dev libzip-dev libunwind-dev
  libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
  libx11-dev xvfb xauth sox zip unzip
)
# Only fuzzing needs clang and its libFuzzer runtime (tools/fuzz.sh passes --fuzz).
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi
# Only the side-by-side sprite comparison runs LÖVE (bench/compare.sh passes --peers).
if [ "${1:-}" = "--peers" ]; then
  PACKAGES+=(love)
fi

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# luabind: Debian's binary is built for Lua 5.2, so we build its source against 5.1 ourselves.
CACHE="${SKELLAN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skellan}"
LUABIND_DIR="$CACHE/luabind"
if [ ! -f "$LUABIND_DIR/.complete" ]; then
  echo "setup: fetching luabind source"
  work="$CACHE/apt-src"
  rm -rf "$work" "$LUABIND_DIR"
  mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial" "$work/unpack"
  # Derive deb-src entries from the machine's own apt sources; no host is written anywhere.
  : > "$work/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^[[:space:]]*deb[[:space:]]' "$f" | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' >> "$work/sources.list" || true
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN{RS="";ORS="\n\n"} /(^|\n)Types:[^\n]*deb/ { gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" \
      > "$work/sources.list.d/$(basename "$f")"
  done
  APT_OPTS=(-o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/sources.list.d"
            -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o "APT::Sandbox::User=root")
  apt-get "${APT_OPTS[@]}" update -qq || true
  (cd "$work/unpack" && apt-get "${APT_OPTS[@]}" source -qq luabind)
  src=$(find "$work/unpack" -maxdepth 1 -mindepth 1 -type d -name 'luabind*' | head -n 1)
  [ -n "$src" ] && [ -d "$src/src" ] || { echo "setup: luabind source not found" >&2; exit 1; }
  mkdir -p "$CACHE"
  mv "$src" "$LUABIND_DIR"
  rm -rf "$work"
  touch "$LUABIND_DIR/.complete"
fi
echo "$LUABIND_DIR" >&3
