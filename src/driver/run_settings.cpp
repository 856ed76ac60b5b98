/*
 * Builds one run's settings in layers, each overriding the one before: field defaults, the
 * environment, then the options. The two readers of the first file argument differ only in what
 * they give when there is none.
 */
#include "driver/run_settings.h"

#include "driver/decimal_number.h"
#include "driver/options.h"

namespace vux {

run_settings settings_from(const std::vector<std::string>& args, const env_lookup& env,
                           const host_path_test& is_host_path) {
  run_settings settings;
  // Read before the options, so that -v turns over whatever the environment chose.
  if (const auto view = env("VUXVIEW")) settings.view_mode = read_decimal(*view) != 0;
  parse_options(settings, args, is_host_path);
  return settings;
}

const std::string& first_file_spec(const run_settings& settings) {
  // Static because a reference to it is returned, which must outlive the call.
  static const std::string every_name = "*";
  return settings.search_specs.empty() ? every_name : settings.search_specs.front().text;
}

std::string tree_root(const run_settings& settings) {
  return settings.search_specs.empty() ? std::string() : settings.search_specs.front().text;
}

}  // namespace vux
