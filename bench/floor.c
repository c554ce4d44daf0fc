#define _GNU_SOURCE /* memmem */
/* The floor: the least any client can do for one call. Connects, greets, sends one request, reads
 * the reply line, cuts out the result by offsets and writes it, validating nothing.
 * Usage: olvek_floor SOCKET METHOD */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

static char* buffer;
static size_t capacity, filled;

static int write_all(int fd, const char* bytes, size_t left) {
  while (left > 0) {
    const ssize_t n = write(fd, bytes, left);
    if (n <= 0) return 0;
    bytes += n;
    left -= (size_t)n;
  }
  return 1;
}

static int send_line(int fd, const char* line) { return write_all(fd, line, strlen(line)); }

/* Reads into the buffer from `filled` on until a line feed arrives. */
static int read_line(int fd) {
  for (;;) {
    if (capacity - filled < 65536) {
      capacity = capacity * 2 + 65536;
      buffer = realloc(buffer, capacity);
      if (buffer == NULL) return 0;
    }
    const ssize_t n = read(fd, buffer + filled, capacity - filled);
    if (n <= 0) return 0;
    filled += (size_t)n;
    if (memchr(buffer + filled - n, '\n', (size_t)n) != NULL) return 1;
  }
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  struct sockaddr_un address = {0};
  address.sun_family = AF_UNIX;
  strncpy(address.sun_path, argv[1], sizeof address.sun_path - 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0 || connect(fd, (const struct sockaddr*)&address, sizeof address) != 0) return 1;

  char request[256];
  snprintf(request, sizeof request,
           "{\"id\":1,\"jsonrpc\":\"2.0\",\"method\":\"hello\",\"params\":{\"protocol\":1}}\n");
  if (!send_line(fd, request) || !read_line(fd)) return 1;
  filled = 0; /* the greeting's answer is not looked at */
  snprintf(request, sizeof request,
           "{\"id\":2,\"jsonrpc\":\"2.0\",\"method\":\"%s\",\"params\":{}}\n", argv[2]);
  if (!send_line(fd, request) || !read_line(fd)) return 1;
  close(fd);

  /* The reply is {"id":2,"jsonrpc":"2.0","result":RESULT}\n: the result ends before "}\n". */
  static const char key[] = "\"result\":";
  const char* start = memmem(buffer, filled, key, sizeof key - 1);
  if (start == NULL || filled < 2) return 1;
  start += sizeof key - 1;
  char* end = buffer + filled - 2;
  *end = '\n';
  return write_all(STDOUT_FILENO, start, (size_t)(end + 1 - start)) ? 0 : 1;
}
