#pragma once

#include <map>
#include <string>

#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/host_paths.h"
#include "platform/platform.h"
#include "platform/video_bios.h"

namespace vux::testing {

/// A console with scripted keys and captured output. Keys are terminal bytes, decoded as the
/// real keyboard decodes them; past their end every key is Enter.
class fake_console final : public console {
 public:
  std::optional<std::string> get_env(const char* name) override;
  void write(std::string_view text) override { output.append(text); }
  void write_host_text(std::string_view text) override { output.append(text); }
  void write_error(std::string_view text) override { errors.append(text); }
  void flush() override {}
  bool output_is_screen() override { return screen; }
  key read_key() override;
  void start_clean_line() override { ++clean_lines; }

  std::string output;
  std::string errors;
  std::string keys;
  bool screen = false;
  std::map<std::string, std::string> env;
  int keys_read = 0;    // read_key calls
  int clean_lines = 0;  // start_clean_line calls

 private:
  std::size_t key_at_ = 0;
};

/// A video BIOS with nothing behind it but a cursor.
class fake_video final : public video_bios {
 public:
  cursor_position read_cursor() override { return cursor; }
  void set_cursor(int row, int column) override { cursor = {row, column}; }
  void scroll_window(int, int, int, int, bool, int, std::uint8_t) override {}
  void write_char_attr(std::uint8_t, std::uint8_t) override {}
  screen_cell read_char_attr() override { return {}; }
  screen_size read_screen_size() override { return {}; }
  void set_exit_cursor(std::optional<cursor_position> at) override { exit_cursor = at; }

  cursor_position cursor;
  std::optional<cursor_position> exit_cursor;
};

/// Drives that count the calls made to them, host paths' too, and answer nothing.
class counting_files final : public dos_files, public host_paths {
 public:
  bool find_first(std::string_view, std::uint8_t, find_record&, find_detail) override;
  bool find_next(find_record&) override;
  std::optional<disk_space> get_disk_free_space(std::optional<int>, std::string_view) override;
  std::string current_directory() override;
  host_kind host_path_kind(std::string_view) override;
  host_folder_place dos_folder_of(std::string_view) override;

  int calls = 0;
};

/// The three fakes, ready to hand to a run.
struct fake_platform {
  fake_console con;
  fake_video video;
  counting_files files;
  platform services{files, files, con, video};
};

}  // namespace vux::testing
