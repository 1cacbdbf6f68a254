#!/usr/bin/env bash
# Sets up, builds and starts the game with the working folder at the repo root, where data/ lives.
set -euo pipefail
cd "$(dirname "$0")/.."
LUABIND_DIR=$(bash tools/setup.sh)
BUILD=${SKELLAN_RUN_BUILD:-build/release}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKELLAN_TESTS=OFF -DSKELLAN_BENCH=OFF \
  -DLUABIND_SOURCE_DIR="$LUABIND_DIR" > /dev/null
cmake --build "$BUILD" -j"$(nproc)" --target game
exec "$BUILD/src/game" "$@"
