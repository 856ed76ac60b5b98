// Counts the bytes a full-screen program sends its terminal for each key: runs the command in
// a pseudo-terminal of 80 columns, answers its cursor position reports, and after each key
// waits until the output has been quiet for a while.
//   pty_bytes <rows> <key>... -- <command> [args]
// Keys: down, up, pgdn, pgup, home, end, enter, esc. Prints "<key> <bytes>" a line.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Reads what the program writes until it has been quiet for `quiet_ms` (waiting up to
// `first_ms` for it to start); returns the count.
std::size_t drain(int master, int rows, int quiet_ms, int first_ms = 0) {
  std::size_t total = 0;
  std::string tail;
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, total == 0 && first_ms > quiet_ms ? first_ms : quiet_ms) <= 0) return total;
    char buffer[65536];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) return total;
    total += static_cast<std::size_t>(got);
    tail.append(buffer, static_cast<std::size_t>(got));
    if (tail.find("\x1b[6n") != std::string::npos) {
      const std::string answer = "\x1b[" + std::to_string(rows) + ";1R";
      if (write(master, answer.data(), answer.size()) < 0) return total;
      tail.clear();
    }
    if (tail.size() > 8) tail.erase(0, tail.size() - 8);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, std::string> keys = {
      {"down", "\x1b[B"}, {"up", "\x1b[A"},  {"pgdn", "\x1b[6~"}, {"pgup", "\x1b[5~"},
      {"home", "\x1b[H"}, {"end", "\x1b[F"}, {"enter", "\r"},     {"esc", "\x1b"},
  };
  if (argc < 4) {
    std::fprintf(stderr, "usage: pty_bytes <rows> <key>... -- <command> [args]\n");
    return 2;
  }
  const int rows = std::atoi(argv[1]);
  std::vector<std::string> sequence;
  int at = 2;
  for (; at < argc && std::strcmp(argv[at], "--") != 0; ++at) sequence.push_back(argv[at]);
  if (at + 1 >= argc) return 2;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) return 1;
  if (child == 0) {
    execvp(argv[at + 1], argv + at + 1);
    _exit(127);
  }
  // A tree walk or a large folder takes a while before the first screen.
  std::printf("start %zu\n", drain(master, rows, 1000, 30000));
  for (const std::string& key : sequence) {
    const auto found = keys.find(key);
    if (found == keys.end()) return 2;
    if (write(master, found->second.data(), found->second.size()) < 0) break;
    std::printf("%s %zu\n", key.c_str(), drain(master, rows, 250));
  }
  kill(child, SIGTERM);
  drain(master, rows, 100);
  waitpid(child, nullptr, 0);
  return 0;
}
