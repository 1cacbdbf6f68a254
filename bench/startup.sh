#!/usr/bin/env bash
# Start-up time and memory of the real game (Release build) on the offscreen GL driver, with a
# private storage folder. Per run it prints the time from process start to the first drawn frame
# of the first logo (the log's "Logo shown: VantorLogo" row) and the private anonymous memory
# once loading is done (the "Loading done" row: the loading screen shows its prompt, the menu's
# resources are precached). The menu itself needs a key press, which the offscreen driver cannot
# deliver, so the memory is taken at the prompt. Goals: under 300 ms and under 100 MB.
#
#   bench/startup.sh
#
# Environment: BUILD_DIR (default build/release), RUNS (5), JOBS (4).
set -euo pipefail

cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build/release}"
runs="${RUNS:-5}"

LB=$(bash tools/setup.sh)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUABIND_SOURCE_DIR="$LB" >/dev/null
cmake --build "$build" -j"${JOBS:-4}" --target game >/dev/null

python3 - "$build/src/game" "$runs" <<'EOF'
import os, signal, statistics, subprocess, sys, tempfile, time

binary, runs = os.path.abspath(sys.argv[1]), int(sys.argv[2])
TIME_GOAL_MS, MEMORY_GOAL_MB = 300, 100
DEADLINE_S = 120


def memory_kib(pid):
    """Anonymous: of smaps_rollup, and Private_Clean + Private_Dirty summed over the anonymous
    mappings of smaps (no file behind them: heap, stacks, plain mmap)."""
    rollup = {}
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[0].endswith(":") and parts[1].isdigit():
                rollup[parts[0][:-1]] = int(parts[1])
    private, anonymous = 0, False
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            parts = line.split()
            if parts and not parts[0].endswith(":"):
                # A mapping's header: address range, perms, offset, device, inode[, path].
                path = parts[5] if len(parts) > 5 else ""
                anonymous = path == "" or path.startswith("[heap]") or path.startswith("[stack") or \
                    path.startswith("[anon")
            elif anonymous and parts[0] in ("Private_Clean:", "Private_Dirty:"):
                private += int(parts[1])
    return rollup.get("Anonymous", 0), private


def one_run():
    with tempfile.TemporaryDirectory(prefix="skellan-startup-") as home:
        log = os.path.join(home, "Dalmor Quenby", "Tobbel the Skellan 2", "Log.html")
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=home)
        start = time.monotonic()
        game = subprocess.Popen([binary], cwd=os.getcwd(), env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        first_logo = memory = None
        try:
            while time.monotonic() - start < DEADLINE_S and game.poll() is None:
                try:
                    with open(log, "rb") as f:
                        page = f.read()
                except OSError:
                    page = b""
                if first_logo is None and b"Logo shown: VantorLogo" in page:
                    first_logo = (time.monotonic() - start) * 1000.0
                if first_logo is not None and b"Loading done" in page:
                    memory = memory_kib(game.pid)
                    break
                time.sleep(0.001)
        finally:
            if game.poll() is None:
                game.send_signal(signal.SIGTERM)
                try:
                    game.wait(30)
                except subprocess.TimeoutExpired:
                    game.kill()
                    game.wait()
        if first_logo is None or memory is None:
            sys.exit("startup: the game %s before %s (status %s)" % (
                "ended" if game.returncode is not None else "timed out",
                "its first logo" if first_logo is None else "loading was done", game.returncode))
        return first_logo, memory


results = [one_run() for _ in range(runs)]
times = [t for t, _ in results]
anon = [m[0] / 1024.0 for _, m in results]
private = [m[1] / 1024.0 for _, m in results]
print("%-4s %22s %16s %22s" % ("run", "first logo frame (ms)", "Anonymous (MB)", "private anon maps (MB)"))
for i, (t, a, p) in enumerate(zip(times, anon, private), 1):
    print("%-4d %22.1f %16.1f %22.1f" % (i, t, a, p))
t, a, p = statistics.median(times), statistics.median(anon), statistics.median(private)
verdict = lambda ok: "met" if ok else "NOT met"
print("median: first logo frame %.1f ms (goal < %d ms: %s); memory at the loading prompt %.1f MB Anonymous, "
      "%.1f MB private anonymous mappings (goal < %d MB: %s)" % (
          t, TIME_GOAL_MS, verdict(t < TIME_GOAL_MS), a, p, MEMORY_GOAL_MB, verdict(max(a, p) < MEMORY_GOAL_MB)))
EOF
