/*
 * Drives a real shell in a detached tmux pane, so that tests can type into it and read what it
 * shows. The constructor writes a tmux configuration and a shell start-up script into a private
 * folder, starts a server on a socket there and waits for the prompt. From then on, each action or
 * query is a separate tmux command run by capture_command(). As tmux answers before the pane has
 * caught up, the waiting methods ask again until the state is reached or the time is up. Failures
 * are reported to the running test with a dump of the pane.
 */
#include "support/tmux_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/run_program.h"

namespace vux::testing {
namespace {

struct command_result {
  std::string output;
  int exit_code = -1;
};

// Runs `argv` (found on PATH) with stdin closed, and collects its standard output.
command_result capture_command(const std::vector<std::string>& argv) {
  int out_pipe[2];
  // An empty result carries the exit code -1, so callers see a failure to start as a failed
  // command.
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return {};
  std::vector<char*> args;
  // execvp() wants writable strings, so the arguments are copied, and the copies live until the
  // child has used them.
  std::vector<std::string> copies = argv;
  for (auto& arg : copies) args.push_back(arg.data());
  args.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    dup2(out_pipe[1], STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    // The tests may themselves run inside tmux; without this variable the command does not take
    // itself for a nested client.
    unsetenv("TMUX");
    // A fixed UTF-8 locale keeps the captured text independent of the tester's own settings.
    setenv("LC_ALL", "C.UTF-8", 1);
    execvp(args[0], args.data());
    _exit(127);
  }
  // The read loop below ends only when no write end is left open, this one included.
  close(out_pipe[1]);
  command_result result;
  char buffer[8192];
  for (;;) {
    const ssize_t got = read(out_pipe[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  close(out_pipe[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

std::vector<std::string> split_lines(const std::string& text, bool trim = true) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // On a line of blanks, npos + 1 wraps to 0 and the whole line is erased.
    if (trim) line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  // A quote cannot stand inside single quotes, so each one closes the string, adds an escaped
  // quote and opens the string again: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string hex_byte(unsigned char byte) {
  // Two digits and the closing zero: byte 27 gives "1b".
  char text[3];
  std::snprintf(text, sizeof text, "%02x", byte);
  return text;
}

template <typename Done>
bool poll_until(std::chrono::milliseconds timeout, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The condition is tested before the clock, so it is tried at least once even with a time-out
    // of zero.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
}

// The session's name, given when it is made and used to address its pane in the later commands.
constexpr const char* target = "vux";

}  // namespace

bool tmux_session::available() {
  // A package build has no terminal to lend and asks for these tests to be left out.
  static const bool found = std::getenv("VUX_SKIP_TERMINAL_TESTS") == nullptr &&
                            capture_command({"tmux", "-V"}).exit_code == 0;
  return found;
}

tmux_session::tmux_session(tmux_options options) : options_(std::move(options)) {
  const char* temp_root = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temp_root && *temp_root ? temp_root : "/tmp") + "/vux-tmux-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary folder";
    // `folder_` is still empty here, which tells the destructor that there is nothing to take
    // down.
    return;
  }
  folder_ = pattern;
  socket_ = folder_ + "/socket";
  if (options_.working_dir.empty()) options_.working_dir = folder_;

  // The pane's shell starts in another folder, where a relative path such as build/vux would lead
  // nowhere.
  const std::string binary = std::filesystem::absolute(vux_binary()).string();
  std::ofstream config(folder_ + "/tmux.conf");
  // A status line would take a row away from the pane. With no escape time, tmux passes a lone
  // Escape on at once instead of waiting to see whether it begins a key sequence.
  config << "set -g status off\nset -g history-limit 5000\nset -sg escape-time 0\n";
  config.close();
  std::ofstream shell(folder_ + "/shell");
  // ENV and BASH_ENV could name start-up files that change the prompt. PS1 must stay "$ ", since
  // wait_for_prompt() looks for exactly that, and stty() relies on T for the folder.
  shell << "unset ENV BASH_ENV TMUX\n"
        << "export PS1='$ ' T=" << shell_quoted(folder_) << "\n"
        << "export PATH=" << shell_quoted(std::filesystem::path(binary).parent_path().string())
        << ":\"$PATH\"\n";
  // The caller's variables come after the fixed ones and so can override them, PATH included.
  for (const auto& [name, value] : options_.env) {
    shell << "export " << name << "=" << shell_quoted(value) << "\n";
  }
  // exec keeps the process id, so the pane's pid is that of the interactive shell, whose child
  // program_pid() looks for.
  shell << "exec sh -i\n";
  shell.close();

  tmux({"-f", folder_ + "/tmux.conf", "new-session", "-d", "-s", target, "-x",
        std::to_string(options_.columns), "-y", std::to_string(options_.rows), "-c",
        options_.working_dir, "sh " + shell_quoted(folder_ + "/shell")});
  if (!wait_for_prompt()) ADD_FAILURE() << "the shell did not start";
}

tmux_session::~tmux_session() {
  if (folder_.empty()) return;
  // The server goes first, as it is reached through the socket in the folder removed below. The
  // exit code is not checked, because the server may have ended already with its shell.
  tmux({"kill-server"}, false);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string tmux_session::tmux(std::vector<std::string> args, bool check) {
  args.insert(args.begin(), {"tmux", "-u", "-S", socket_});
  const command_result result = capture_command(args);
  if (check && result.exit_code != 0) {
    // Four words were put in front, so args[4] is the first one the caller gave.
    ADD_FAILURE() << "tmux " << args[4] << " failed with " << result.exit_code;
  }
  return result.output;
}

// The echo is looked for within the prompt's row, and screen() trims trailing blanks. The command
// line must therefore fit on that row and not end in a blank.
void tmux_session::run(const std::string& command_line) {
  const pane_cursor at = cursor();
  type(command_line);
  // The shell echoes what it was typed before Enter may be pressed; until then the old prompt
  // would pass for the new one.
  if (!poll_until(5s, [&] {
        const auto rows = screen();
        return at.row >= 0 && at.row < static_cast<int>(rows.size()) &&
               rows[static_cast<std::size_t>(at.row)].find(command_line) != std::string::npos;
      })) {
    ADD_FAILURE() << "the shell did not echo " << command_line << "\n" << dump();
  }
  send("Enter");
  // The cursor leaving the end of the typed text shows that Enter was taken. After "ls" at row 3,
  // column 2, that means any place but row 3, column 4. The command itself may still be running
  // when this returns.
  poll_until(5s, [&] {
    return cursor() != pane_cursor{at.row, at.column + static_cast<int>(command_line.size())};
  });
}

void tmux_session::type(std::string_view text) {
  // -l sends the text as it is, so that a word such as Enter is not taken for a key, and -- lets
  // the text begin with a dash.
  tmux({"send-keys", "-t", target, "-l", "--", std::string(text)});
}

void tmux_session::send(const std::string& key, int times) {
  for (int i = 0; i < times; ++i) tmux({"send-keys", "-t", target, key});
}

void tmux_session::send_bytes(std::string_view bytes) {
  // -H takes hexadecimal codes, so any byte can be sent: Escape [ A goes out as 1b 5b 41.
  std::vector<std::string> args{"send-keys", "-t", target, "-H"};
  for (const char byte : bytes) args.push_back(hex_byte(static_cast<unsigned char>(byte)));
  tmux(args);
}

void tmux_session::fill_with_lines() {
  // Five lines more than the pane has rows make it scroll and leave the prompt on the bottom row:
  // with 25 rows, 30 lines and a cursor on row 24.
  run("seq " + std::to_string(options_.rows + 5));
  wait_for_prompt();
  if (cursor().row != options_.rows - 1) ADD_FAILURE() << "the pane is not full\n" << dump();
}

void tmux_session::resize(int rows, int columns) {
  // `options_` keeps the starting size, which is also the one fill_with_lines() reckons with.
  tmux({"resize-window", "-t", target, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::vector<std::string> tmux_session::screen() {
  return split_lines(tmux({"capture-pane", "-p", "-t", target}));
}

std::vector<std::string> tmux_session::history_and_screen() {
  // "-S -" starts the capture at the oldest line of the history instead of the top of the pane.
  return split_lines(tmux({"capture-pane", "-p", "-S", "-", "-t", target}));
}

std::vector<std::string> tmux_session::screen_with_colours() {
  // -e keeps the colour sequences and -N the trailing blanks. Trimming is off because blanks at
  // the end of a row can carry a colour.
  return split_lines(tmux({"capture-pane", "-p", "-e", "-N", "-t", target}), false);
}

pane_cursor tmux_session::cursor() {
  pane_cursor at;
  // The format puts the row before the column, the order in which they are read below.
  std::istringstream in(tmux({"display-message", "-p", "-t", target, "#{cursor_y} #{cursor_x}"}));
  in >> at.row >> at.column;
  return at;
}

std::string tmux_session::foreground_command() {
  std::string name = tmux({"display-message", "-p", "-t", target, "#{pane_current_command}"});
  while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
  return name;
}

std::string tmux_session::pane_tty() {
  std::string path = tmux({"display-message", "-p", "-t", target, "#{pane_tty}"});
  while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
  return path;
}

// Returns the first process in /proc whose parent is the pane's shell, or -1 when the shell has no
// child.
pid_t tmux_session::program_pid() {
  const std::string shell_text = tmux({"display-message", "-p", "-t", target, "#{pane_pid}"});
  const pid_t shell = static_cast<pid_t>(std::atol(shell_text.c_str()));
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return -1;
  pid_t found = -1;
  while (const dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
    // Entries of /proc that are not processes have names that atol() turns into 0.
    if (pid <= 0) continue;
    const std::string stat = read_whole_file("/proc/" + std::string(entry->d_name) + "/stat");
    // The parent's pid follows the state, after the name's closing parenthesis.
    const std::size_t name_end = stat.rfind(')');
    // A process that ended since its entry was listed gives an empty text and is passed over.
    if (name_end == std::string::npos) continue;
    std::istringstream fields(stat.substr(name_end + 1));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    if (parent == shell) {
      found = pid;
      break;
    }
  }
  closedir(proc);
  return found;
}

bool tmux_session::wait_for(std::string_view text, std::chrono::milliseconds timeout) {
  return wait_for_screen(
      [&](const std::vector<std::string>& rows) {
        // Rows are searched one by one, so a text that wraps onto the next row is not found.
        for (const auto& row : rows) {
          if (row.find(text) != std::string::npos) return true;
        }
        return false;
      },
      "\"" + std::string(text) + "\" on the pane", timeout);
}

bool tmux_session::wait_for_screen(
    const std::function<bool(const std::vector<std::string>&)>& ready, std::string_view what,
    std::chrono::milliseconds timeout) {
  // Each try captures the pane afresh.
  const bool seen = poll_until(timeout, [&] { return ready(screen()); });
  if (!seen) ADD_FAILURE() << "waited in vain for " << what << "\n" << dump();
  return seen;
}

bool tmux_session::wait_for_raw_mode(std::chrono::milliseconds timeout) {
  std::string tty = tmux({"display-message", "-p", "-t", target, "#{pane_tty}"});
  while (!tty.empty() && tty.back() == '\n') tty.pop_back();
  // The test only looks at this terminal: O_NOCTTY keeps it from becoming the test's controlling
  // terminal, and O_NONBLOCK keeps the open from waiting.
  const int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    ADD_FAILURE() << "cannot open the pane's terminal " << tty;
    return false;
  }
  const bool raw = poll_until(timeout, [&] {
    termios modes{};
    // Both flags must be off: with ICANON the kernel holds typed keys back until a line is
    // complete, and with ECHO it writes them onto the screen.
    return tcgetattr(fd, &modes) == 0 && (modes.c_lflag & (ICANON | ECHO)) == 0;
  });
  ::close(fd);
  if (!raw) ADD_FAILURE() << "the pane's terminal did not go into raw mode\n" << dump();
  return raw;
}

bool tmux_session::wait_for_prompt(std::chrono::milliseconds timeout) {
  const bool back = poll_until(timeout, [&] {
    const pane_cursor at = cursor();
    const auto rows = screen();
    // The prompt is two characters wide, so a cursor in column 2 means that nothing has been typed
    // after it.
    if (at.row < 0 || at.row >= static_cast<int>(rows.size()) || at.column != 2) return false;
    // screen() has trimmed the prompt "$ " to "$". The foreground command is checked too, because
    // a running program could leave a row that looks the same.
    return rows[static_cast<std::size_t>(at.row)] == "$" && foreground_command() == "sh";
  });
  if (!back) ADD_FAILURE() << "the shell's prompt did not come back\n" << dump();
  return back;
}

std::string tmux_session::stty() {
  const std::string result = folder_ + "/stty";
  // A result left by an earlier call would end the wait below at once.
  std::filesystem::remove(result);
  // The output goes to another name first and is then renamed, so the file appears under its final
  // name only when it is complete.
  run("stty -a >$T/s.tmp; mv $T/s.tmp $T/stty");
  if (!poll_until(5s, [&] { return std::filesystem::exists(result); })) {
    ADD_FAILURE() << "stty gave nothing\n" << dump();
    return {};
  }
  wait_for_prompt();
  return read_whole_file(result);
}

void tmux_session::record_output() {
  recording_ = folder_ + "/recorded";
  // The file is made before any output comes, so a pane that stays silent reads as an empty
  // recording.
  std::ofstream(recording_).close();
  tmux({"pipe-pane", "-O", "-t", target, "cat >> " + shell_quoted(recording_)});
}

std::string tmux_session::recorded_output() {
  // tmux hands the bytes on as they come; wait until they stop coming.
  std::uintmax_t size = 0;
  auto stable_since = std::chrono::steady_clock::now();
  poll_until(2s, [&] {
    std::error_code ignored;
    const std::uintmax_t now = std::filesystem::file_size(recording_, ignored);
    if (now != size) {
      size = now;
      stable_since = std::chrono::steady_clock::now();
    }
    // The recording counts as settled once its size has held for 100 ms. Output that keeps coming
    // is cut off after two seconds, and what is there by then is returned.
    return std::chrono::steady_clock::now() - stable_since >= 100ms;
  });
  return read_whole_file(recording_);
}

std::string tmux_session::dump() {
  std::string text = "--- pane ---\n";
  // The bar marks where each row begins, so that leading blanks and empty rows show in the failure
  // message.
  for (const auto& row : screen()) text += "|" + row + "\n";
  const pane_cursor at = cursor();
  text += "--- cursor " + std::to_string(at.row) + "," + std::to_string(at.column) + " ---\n";
  return text;
}

}  // namespace vux::testing
