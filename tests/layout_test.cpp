// The include graph between the folders of src/ runs one way: the driver above the parts, the
// screen below them, the platform's shared interfaces at the bottom and its rooms beside
// them. A file that includes upward, or sideways where the design has no edge, fails here
// with its name, so the layout cannot drift unseen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vux {
namespace {

namespace fs = std::filesystem;

const fs::path source_root = fs::path(VUX_SOURCE_DIR) / "src";

// What each folder may include besides itself.
const std::map<std::string, std::set<std::string>> allowed = {
    {"main", {"driver", "platform", "platform/host", "platform/terminal", "disk/images"}},
    {"driver", {"scan", "order", "listing", "tree", "screen", "platform"}},
    {"scan", {"platform"}},
    {"order", {"scan", "platform"}},
    {"listing", {"order", "scan", "screen", "platform"}},
    {"tree", {"screen", "platform"}},
    {"screen", {"platform"}},
    {"platform", {}},
    {"platform/host", {"platform"}},
    {"platform/terminal", {"platform"}},
    {"disk/source", {}},
    {"disk/loader", {}},
    {"disk/partitions", {"disk/source"}},
    {"disk/containers", {"platform", "disk/source", "disk/loader"}},
    {"disk/fat", {"platform", "disk/source"}},
    {"disk/iso", {"platform", "disk/source"}},
    {"disk/cd", {"platform", "disk/source"}},
    {"disk/archive", {"platform", "disk/source", "disk/loader"}},
    {"disk/images",
     {"platform", "disk/source", "disk/partitions", "disk/containers", "disk/loader", "disk/fat",
      "disk/iso", "disk/cd", "disk/archive"}},
};

struct include_line {
  std::string file;  // below src/
  std::string folder;
  std::string target;  // the folder included
  bool test = false;
};

std::string folder_of(const fs::path& file) {
  const std::string folder = file.parent_path().generic_string();
  return folder.empty() ? "main" : folder;
}

// The folder of a quoted include that names one ("driver/run_driver.h" gives "driver").
std::optional<std::string> included_folder(const std::string& text) {
  const std::size_t hash = text.find_first_not_of(" \t");
  if (hash == std::string::npos || text.compare(hash, 1, "#") != 0) return std::nullopt;
  const std::size_t word = text.find_first_not_of(" \t", hash + 1);
  if (word == std::string::npos || text.compare(word, 7, "include") != 0) return std::nullopt;
  const std::size_t open = text.find('"', word + 7);
  const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
  if (close == std::string::npos) return std::nullopt;
  const std::string name = text.substr(open + 1, close - open - 1);
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  return name.substr(0, slash);
}

std::vector<include_line> include_lines() {
  std::vector<include_line> lines;
  for (const auto& item : fs::recursive_directory_iterator(source_root)) {
    const fs::path path = item.path();
    if (!item.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) {
      continue;
    }
    const fs::path relative = path.lexically_relative(source_root);
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
      const std::optional<std::string> target = included_folder(text);
      if (!target) continue;
      lines.push_back({relative.generic_string(), folder_of(relative), *target,
                       relative.stem().string().ends_with("_test")});
    }
  }
  return lines;
}

TEST(layout, every_include_between_folders_runs_along_an_edge_of_the_design) {
  const std::vector<include_line> lines = include_lines();
  ASSERT_FALSE(lines.empty()) << "no source found at " << source_root;
  for (const include_line& line : lines) {
    if (line.target == line.folder || line.target == "support") continue;
    const auto edges = allowed.find(line.folder);
    ASSERT_NE(edges, allowed.end()) << line.file << ": a folder the layout does not know";
    // A test may also build real drives and terminals from any room of the platform and
    // the disk readers.
    if (line.test && (line.target.starts_with("platform") || line.target.starts_with("disk"))) {
      continue;
    }
    EXPECT_TRUE(edges->second.contains(line.target))
        << line.file << " includes from " << line.target << "/";
  }
}

// The cycles of `graph`, each as "a -> b -> a"; depth-first, a folder on the current path
// met again closes one.
std::vector<std::string> cycles_of(std::map<std::string, std::set<std::string>> graph) {
  std::vector<std::string> found;
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& folder) {
    state[folder] = 1;
    path.push_back(folder);
    for (const std::string& next : graph[folder]) {
      if (state[next] == 1) {
        std::string cycle;
        for (const std::string& step : path) cycle += step + " -> ";
        found.push_back(cycle + next);
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[folder] = 2;
  };
  for (const auto& [folder, targets] : graph) {
    if (state[folder] == 0) visit(folder);
  }
  return found;
}

TEST(layout, no_two_folders_include_each_other_even_through_others) {
  std::map<std::string, std::set<std::string>> graph;
  for (const include_line& line : include_lines()) {
    if (!line.test && line.target != line.folder) graph[line.folder].insert(line.target);
  }
  for (const std::string& cycle : cycles_of(graph)) ADD_FAILURE() << "include cycle: " << cycle;
}

// Otherwise an edge added to the table could let a cycle in that the includes then follow.
TEST(layout, the_table_of_allowed_edges_has_no_cycle) {
  for (const std::string& cycle : cycles_of(allowed)) {
    ADD_FAILURE() << "the layout's table allows a cycle: " << cycle;
  }
  EXPECT_FALSE(cycles_of({{"a", {"b"}}, {"b", {"a"}}}).empty()) << "a cycle is seen";
}

}  // namespace
}  // namespace vux
