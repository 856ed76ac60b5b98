#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ascii.h"
#include "platform/folder_path.h"

namespace vux {

/// How much a walk remembers beside the folders of its chain before it lets go of it.
struct walk_bounds {
  std::size_t folders = 1 << 16;  // folders met; names looked up, twice as many
  // What the drive keeps with its folders (their names, once read), as it weighs it.
  std::size_t weight = std::numeric_limits<std::size_t>::max();
};

/// The walk from a folder path (platform/folder_path.h) to a folder, for every kind of drive.
/// The folders met are nodes, each below the node it was found in, each keeping what the
/// drive keeps of it (a `Node`); a name looked up in a node's folder is remembered with the
/// node it leads to, or with none, folded (a-z as A-Z, as every drive matches names), so that
/// what is kept of a path of any depth grows with its depth. The folders of the path walked
/// last form a chain, each level with what the drive keeps while it is on it (a `Level`), and
/// the next path is walked from where the two part: a tree walk asks for each folder right
/// after its parent or a sibling, so it costs the comparison of the paths' text. Past the
/// bounds, every node but those of the chain and those pinned is let go, when a walk starts,
/// never halfway down a path.
///
/// The drive hands walk_to its steps, an object that answers:
///   std::optional<Node> find(std::string_view name): the folder `name` names in the chain's
///       deepest folder; nothing when none. Asked once for a name, until it is let go.
///   Level enter(node_id node): what the chain keeps of `node`, into which the walk goes on
///       (the chain ends at its parent while it is asked).
///   void cut(): the chain has been cut back to where the new path parts from the last.
///   Node kept(const Node& node): what is kept of a node of the chain or a pinned one (a
///       node may be both) while the rest are let go; nothing the drive weighed.
template <class Node, class Level = std::monostate>
class folder_walk {
 public:
  using node_id = std::uint32_t;

  folder_walk(Node root, Level root_level, walk_bounds bounds)
      : bounds_(bounds), chain_(step{0, std::move(root_level)}) {
    nodes_.push_back(std::move(root));
  }

  /// Walks the chain to the folder of the folder path `path`. False when a name on the way
  /// leads nowhere; the chain then ends at the folder it is not found in.
  template <class Steps>
  bool walk_to(std::string_view path, Steps& steps) {
    if (past_bounds()) let_go(steps);
    std::string_view rest = chain_.cut_to_shared(path);
    steps.cut();
    while (!rest.empty()) {
      const std::size_t cut = std::min(rest.find('\\'), rest.size());
      const std::string_view name = rest.substr(0, cut);
      const std::optional<node_id> child = child_of(name, steps);
      if (!child) return false;
      Level level = steps.enter(*child);
      chain_.push(name, step{*child, std::move(level)});
      rest.remove_prefix(std::min(rest.size(), cut + 1));
    }
    return true;
  }

  /// The levels of the chain, the root's included.
  std::size_t levels() const { return chain_.size(); }
  Level& level(std::size_t at) { return chain_[at].level; }
  Node& node_at(std::size_t at) { return nodes_[chain_[at].node]; }
  Node& deepest() { return nodes_[chain_.back().node]; }
  Level& deepest_level() { return chain_.back().level; }
  Node& node(node_id id) { return nodes_[id]; }
  /// The folder path of the chain's deepest folder.
  std::string_view path() const { return chain_.path(); }

  /// Counts `weight` more of what the drive keeps with its nodes.
  void weigh(std::size_t weight) { weight_ += weight; }

  /// Forgets the pinned path: pins start again at the root.
  void unpin() {
    pins_.clear();
    pin_parent_ = 0;
  }

  /// Adds `node` below the node pinned last (the root at first) and pins it: it is kept when
  /// the rest are let go. When `linked`, `name` leads to it from there, whatever it led to
  /// before.
  node_id pin(std::string_view name, Node node, bool linked) {
    nodes_.push_back(std::move(node));
    const auto id = static_cast<node_id>(nodes_.size() - 1);
    pins_.push_back({upper_cased(name), id, linked});
    if (linked) links_.insert_or_assign(name_in_node{pin_parent_, upper_cased(name)}, id);
    pin_parent_ = id;
    return id;
  }

  /// How many nodes are kept, the root's and the chain's included.
  std::size_t remembered() const { return nodes_.size(); }

 private:
  struct step {
    node_id node;
    Level level;
  };
  struct pinned {
    std::string name;  // folded
    node_id node;
    bool linked;
  };
  // A folded name in the folder of node `first`.
  using name_in_node = std::pair<node_id, std::string>;
  struct name_in_node_hash {
    std::size_t operator()(const name_in_node& key) const {
      return std::hash<std::string>{}(key.second) ^
             (std::size_t{key.first} * 0x9E3779B97F4A7C15ull);
    }
  };
  // The node a folded name leads to in the folder of a node; -1: none.
  using link_map = std::unordered_map<name_in_node, std::int64_t, name_in_node_hash>;

  template <class Steps>
  std::optional<node_id> child_of(std::string_view name, Steps& steps) {
    name_in_node key{chain_.back().node, upper_cased(name)};
    if (const auto known = links_.find(key); known != links_.end()) {
      if (known->second < 0) return std::nullopt;
      return static_cast<node_id>(known->second);
    }
    std::optional<Node> found = steps.find(name);
    std::int64_t child = -1;
    if (found) {
      nodes_.push_back(std::move(*found));
      child = static_cast<std::int64_t>(nodes_.size() - 1);
    }
    links_.emplace(std::move(key), child);
    if (child < 0) return std::nullopt;
    return static_cast<node_id>(child);
  }

  bool past_bounds() const {
    return nodes_.size() > bounds_.folders + chain_.size() ||
           links_.size() > 2 * bounds_.folders + chain_.size() || weight_ > bounds_.weight;
  }

  // Keeps the nodes of the chain and the pinned ones, each linked from its parent.
  template <class Steps>
  void let_go(Steps& steps) {
    std::vector<Node> kept;
    link_map links;
    kept.push_back(steps.kept(nodes_[0]));
    node_id parent = 0;
    std::string_view path = chain_.path();
    for (std::size_t at = 1; at < chain_.size(); ++at) {
      const std::size_t cut = std::min(path.find('\\'), path.size());
      kept.push_back(steps.kept(nodes_[chain_[at].node]));
      const auto id = static_cast<node_id>(kept.size() - 1);
      links.emplace(name_in_node{parent, upper_cased(path.substr(0, cut))}, id);
      chain_[at].node = id;
      parent = id;
      path.remove_prefix(std::min(path.size(), cut + 1));
    }
    // The pins follow the chain's links where they name the same folders.
    parent = 0;
    for (pinned& pin : pins_) {
      kept.push_back(steps.kept(nodes_[pin.node]));
      pin.node = static_cast<node_id>(kept.size() - 1);
      if (!pin.linked) {
        parent = pin.node;
        continue;
      }
      const auto [link, added] = links.emplace(name_in_node{parent, pin.name}, pin.node);
      parent = static_cast<node_id>(link->second);
    }
    pin_parent_ = parent;
    nodes_ = std::move(kept);
    links_ = std::move(links);
    weight_ = 0;
  }

  walk_bounds bounds_;
  std::vector<Node> nodes_;  // node 0 is the root
  link_map links_;
  folder_chain<step> chain_;
  std::vector<pinned> pins_;  // from the root down
  node_id pin_parent_ = 0;
  std::size_t weight_ = 0;
};

}  // namespace vux
