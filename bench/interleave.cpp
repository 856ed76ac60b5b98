// Times commands in rounds, each command once a round, so that a noisy machine slows them all
// alike; prints each command's median wall time in milliseconds, one a line, in order.
//   interleave [--cold] <rounds> <command> [<command> ...]
// A command is one string, split at spaces (no quoting); its output goes to /dev/null and its
// input comes from /dev/null. One warm-up round is not counted. With --cold the page cache is
// dropped before every run (echo 3 > /proc/sys/vm/drop_caches, after a sync); where that is
// not allowed, interleave says so and exits with 3.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

double run_once(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
    std::fprintf(stderr, "interleave: %s failed\n", words[0].c_str());
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// Drops the page cache, so that the next run reads from the disk; false where not allowed.
bool drop_page_cache() {
  ::sync();
  const int fd = open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool done = write(fd, "3\n", 2) == 2;
  close(fd);
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  const bool cold = argc > 1 && std::string(argv[1]) == "--cold";
  const int first = cold ? 2 : 1;
  if (argc < first + 2) {
    std::fprintf(stderr, "usage: interleave [--cold] <rounds> <command> [<command> ...]\n");
    return 2;
  }
  if (cold && !drop_page_cache()) {
    std::fprintf(stderr, "interleave: the page cache cannot be dropped here\n");
    return 3;
  }
  const int rounds = std::atoi(argv[first]);
  std::vector<std::vector<std::string>> commands;
  for (int i = first + 1; i < argc; ++i) {
    std::istringstream split(argv[i]);
    std::vector<std::string> words;
    for (std::string word; split >> word;) words.push_back(word);
    commands.push_back(words);
  }
  std::vector<std::vector<double>> times(commands.size());
  for (int round = 0; round <= rounds; ++round) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
      if (cold) drop_page_cache();
      const double ms = run_once(commands[i]);
      if (round > 0) times[i].push_back(ms);
    }
  }
  for (auto& t : times) {
    std::sort(t.begin(), t.end());
    const std::size_t n = t.size();
    const double median = n % 2 == 1 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
    std::printf("%.3f\n", median);
  }
  return 0;
}
