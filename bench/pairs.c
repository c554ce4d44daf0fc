/* Runs a floor program and the program under test alternately, pair after pair, with their output
 * thrown away, and prints the median of the per-pair time ratios (test / floor) and the median
 * time of each, in milliseconds. A shared, noisy machine slows both of a pair alike, so the ratio
 * taken pair by pair stays steady where either time alone does not. Output goes to /dev/null, or
 * with --pipe into a pipe that this program reads and discards, as an agent reading it would.
 * Usage: olvek_pairs [--pipe] PAIRS FLOOR [ARG...] -- PROGRAM [ARG...] */
#define _POSIX_C_SOURCE 200809L
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

/* Reads `fd` to its end, keeping nothing; false on a read error. */
static int drain(int fd) {
  static char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return 1;
    if (n < 0 && errno != EINTR) return 0;
  }
}

/* Runs `argv` with stdout on /dev/null, or on a pipe drained to its end when `piped`, and gives
 * its wall time, output read included, or a negative time when it did not exit with status 0. */
static double timed_run(char** argv, int piped) {
  int out[2] = {-1, -1};
  if (piped && pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (piped) {
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  const double start = now_ms();
  pid_t pid;
  const int spawned = posix_spawn(&pid, argv[0], &actions, NULL, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  int drained = 1;
  if (piped) {
    close(out[1]);
    if (spawned == 0) drained = drain(out[0]);
    close(out[0]);
  }
  if (spawned != 0) return -1;
  int status;
  if (waitpid(pid, &status, 0) != pid) return -1;
  const double elapsed = now_ms() - start;
  return drained && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

static int by_value(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static double median(double* values, int count) {
  qsort(values, (size_t)count, sizeof *values, by_value);
  return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

int main(int argc, char** argv) {
  const int piped = argc > 1 && strcmp(argv[1], "--pipe") == 0;
  argc -= piped;
  argv += piped;
  int split = 2;
  while (split < argc && strcmp(argv[split], "--") != 0) ++split;
  const int pairs = argc > 1 ? atoi(argv[1]) : 0;
  if (pairs <= 0 || split == 2 || split + 1 >= argc) {
    fputs("usage: olvek_pairs [--pipe] PAIRS FLOOR [ARG...] -- PROGRAM [ARG...]\n", stderr);
    return 2;
  }
  argv[split] = NULL;
  char** floor = argv + 2;
  char** program = argv + split + 1;
  double* ratios = malloc(sizeof(double) * (size_t)pairs * 3);
  double* floor_ms = ratios + pairs;
  double* program_ms = floor_ms + pairs;
  for (int i = 0; i < pairs; ++i) {
    floor_ms[i] = timed_run(floor, piped);
    program_ms[i] = timed_run(program, piped);
    if (floor_ms[i] < 0 || program_ms[i] < 0) {
      fprintf(stderr, "olvek_pairs: %s failed\n", floor_ms[i] < 0 ? floor[0] : program[0]);
      return 1;
    }
    ratios[i] = program_ms[i] / floor_ms[i];
  }
  const double ratio = median(ratios, pairs);
  printf("%.2f %.3f %.3f\n", ratio, median(floor_ms, pairs), median(program_ms, pairs));
  return 0;
}
