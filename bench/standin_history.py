#!/usr/bin/env python3
"""How the stand-in copes with a long history: the time it takes to start on a notebook
with many sessions (each writing run leaves one, and none is pruned), and the time of one
`olvek append` on a large notebook, end to end as an agent runs it.

Usage: bench/standin_history.py [BUILD_DIR]   (default: build/release)
Prints the machine, the load, and the median of several runs of each.
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/release"))
STANDIN = os.path.join(BUILD, "standin/olvek-standin")
OLVEK = os.path.join(BUILD, "src/olvek")
RUNS = 5


def stamp(n):
    return "2026-%02d-%02dT%02d:%02d:00.000" % (1 + n % 12, 1 + n % 28, n % 24, n % 60)


def notebook(pages, bullets_per_page, sessions):
    out = {"pages": [], "sessions": []}
    for p in range(pages):
        blocks = [{"id": "%08x%024x" % (p, b), "createdAt": stamp(b), "by": "user",
                   "text": "Note %d of page %d: the rent, the deposit and the moving day, "
                           "written out at some length as notes often are." % (b, p)}
                  for b in range(bullets_per_page)]
        out["pages"].append({"id": "ffff%04x%024x" % (p, 0), "title": "Page %d" % p,
                             "createdAt": stamp(p), "journal": False, "blocks": blocks})
    first = out["pages"][0]["blocks"][0]["id"] if pages else "0" * 32
    out["sessions"] = [{"id": "s-%07d" % s,
                        "changes": [{"kind": "added", "id": first, "updatedAt": stamp(s)}]}
                       for s in range(sessions)]
    return out


class StandIn:
    """A stand-in on `notes`; `started` is the seconds until its socket appeared."""

    def __init__(self, folder, notes):
        self.socket = os.path.join(folder, "cli.sock")
        begun = time.perf_counter()
        self.process = subprocess.Popen(
            [STANDIN, "--notes", notes, "--socket", self.socket],
            env={"OLVEK_STANDIN_TODAY": "2026-12-03", "PATH": "/usr/bin:/bin"},
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        while not os.path.exists(self.socket):
            if self.process.poll() is not None:
                sys.exit("olvek-standin ended at start")
            time.sleep(0.0005)
        self.started = time.perf_counter() - begun

    def stop(self):
        self.process.terminate()
        self.process.wait()


def timed_olvek(socket, args):
    begun = time.perf_counter()
    subprocess.run([OLVEK] + args, env={"OLVEK_SOCKET": socket}, check=True,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    return time.perf_counter() - begun


def write_notes(folder, name, content):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        json.dump(content, f)
    return path


def main():
    print("machine: %d cores, load %s" % (os.cpu_count(), " ".join("%.2f" % x for x in os.getloadavg())))
    with tempfile.TemporaryDirectory() as folder:
        for sessions in (80_000, 160_000):
            notes = write_notes(folder, "sessions.json", notebook(1, 1, sessions))
            starts = []
            for _ in range(RUNS):
                standin = StandIn(folder, notes)
                starts.append(standin.started)
                standin.stop()
            print("start with %d sessions: median %.0f ms" % (sessions, statistics.median(starts) * 1000))

        notes = write_notes(folder, "large.json", notebook(770, 200, 0))
        print("large notebook: %.1f MB" % (os.path.getsize(notes) / 1e6))
        standin = StandIn(folder, notes)
        print("start on it: %.0f ms" % (standin.started * 1000))
        appends = [timed_olvek(standin.socket, ["append", "A new note", "--page", "Page 500"])
                   for _ in range(RUNS * 2)]
        reads = [timed_olvek(standin.socket, ["status"]) for _ in range(RUNS * 2)]
        standin.stop()
        print("append on it: median %.0f ms (status: median %.0f ms)"
              % (statistics.median(appends) * 1000, statistics.median(reads) * 1000))
    print("load after: %s" % " ".join("%.2f" % x for x in os.getloadavg()))


if __name__ == "__main__":
    main()
