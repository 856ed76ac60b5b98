#include "disk/iso/joliet_pairing.h"

#include <limits>
#include <string_view>
#include <unordered_map>

#include "platform/ascii.h"

namespace vux {
namespace {

constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
// A primary name this long or longer may have been cut short from the Joliet name.
constexpr std::size_t cut_length = 8;

bool is_folder(const iso_entry& entry) {
  return (entry.flags & iso_flag_directory) != 0 && entry.name != "." && entry.name != "..";
}

// A Joliet name made comparable with the primary name of the same directory: upper case,
// and every character a level-1 name may not hold as "_".
std::string primary_form(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    const char u = ascii_upper(c);
    const bool kept = (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '.';
    out += kept ? u : '_';
  }
  return out;
}

void give_name(iso_entry& entry, const joliet_record& record) {
  if (entry.long_name.empty()) entry.long_name = record.name;
}

void pair_files(std::span<const joliet_record> joliet, std::vector<iso_entry>& entries) {
  struct file_group {
    std::vector<std::size_t> joliet;  // in record order
    std::size_t primaries = 0;
    std::size_t next = 0;
  };
  const auto key = [](std::uint32_t extent, std::uint32_t size) {
    return std::uint64_t{extent} << 32 | size;
  };
  std::unordered_map<std::uint64_t, file_group> groups;
  for (std::size_t j = 0; j < joliet.size(); ++j) {
    if (!joliet[j].directory) groups[key(joliet[j].extent, joliet[j].size)].joliet.push_back(j);
  }
  if (groups.empty()) return;
  std::vector<file_group*> group_of(entries.size(), nullptr);
  for (std::size_t e = 0; e < entries.size(); ++e) {
    if ((entries[e].flags & iso_flag_directory) != 0) continue;
    const auto found = groups.find(key(entries[e].extent, entries[e].extent_size));
    if (found == groups.end()) continue;
    group_of[e] = &found->second;
    ++found->second.primaries;
  }
  for (std::size_t e = 0; e < entries.size(); ++e) {
    file_group* const group = group_of[e];
    if (group == nullptr) continue;
    // One Joliet file for several primary ones (links) names them all.
    if (group->joliet.size() == group->primaries) {
      give_name(entries[e], joliet[group->joliet[group->next++]]);
    } else if (group->joliet.size() == 1) {
      give_name(entries[e], joliet[group->joliet.front()]);
    }
  }
}

void pair_folders(std::span<const joliet_record> joliet, std::vector<iso_entry>& entries) {
  // The primary folders by name; several of one name (a damaged directory) are chained.
  std::unordered_map<std::string_view, std::size_t> by_name;
  std::vector<std::size_t> same_name(entries.size(), none);
  std::vector<bool> cut_lengths;  // the lengths of the names that may have been cut short
  for (std::size_t e = entries.size(); e-- > 0;) {
    if (!is_folder(entries[e])) continue;
    const std::string& name = entries[e].name;
    const auto [at, added] = by_name.try_emplace(name, e);
    if (!added) {
      same_name[e] = at->second;
      at->second = e;
    }
    if (name.size() >= cut_length) {
      if (cut_lengths.size() <= name.size()) cut_lengths.resize(name.size() + 1);
      cut_lengths[name.size()] = true;
    }
  }
  // The Joliet folders (k counts them), each with the primary folders its name fits (in
  // `fits`, from fits_from[k]); for each primary folder, how many Joliet folders left fit it
  // and those added up by xor, so that the last one left is at hand.
  std::vector<std::size_t> folders;  // in `joliet`
  std::vector<std::size_t> fits;
  std::vector<std::size_t> fits_from;
  std::vector<std::size_t> fitting(entries.size(), 0);
  std::vector<std::size_t> fitting_xor(entries.size(), 0);
  for (std::size_t j = 0; j < joliet.size(); ++j) {
    if (!joliet[j].directory) continue;
    const std::size_t k = folders.size();
    folders.push_back(j);
    fits_from.push_back(fits.size());
    const std::string form = primary_form(joliet[j].name);
    const auto add_fits = [&](std::string_view name) {
      const auto found = by_name.find(name);
      if (found == by_name.end()) return;
      for (std::size_t e = found->second; e != none; e = same_name[e]) {
        fits.push_back(e);
        ++fitting[e];
        fitting_xor[e] ^= k;
      }
    };
    add_fits(form);
    for (std::size_t length = cut_length; length < form.size() && length < cut_lengths.size();
         ++length) {
      if (cut_lengths[length]) add_fits(std::string_view(form).substr(0, length));
    }
  }
  fits_from.push_back(fits.size());
  std::vector<bool> taken(folders.size(), false);
  const auto pair = [&](iso_entry& entry, std::size_t k) {
    const joliet_record& folder = joliet[folders[k]];
    give_name(entry, folder);
    entry.joliet_extent = folder.extent;
    entry.joliet_size = folder.size;
    taken[k] = true;
    // A Joliet folder taken fits no other primary folder any more.
    for (std::size_t f = fits_from[k]; f < fits_from[k + 1]; ++f) {
      --fitting[fits[f]];
      fitting_xor[fits[f]] ^= k;
    }
  };
  // In record order, each folder that one Joliet folder left fits takes it.
  std::size_t unpaired = none;
  std::size_t unpaired_count = 0;
  for (std::size_t e = 0; e < entries.size(); ++e) {
    if (!is_folder(entries[e])) continue;
    if (fitting[e] == 1) {
      pair(entries[e], fitting_xor[e]);
    } else {
      unpaired = e;
      ++unpaired_count;
    }
  }
  if (unpaired_count != 1) return;
  std::size_t left = none;
  std::size_t left_count = 0;
  for (std::size_t k = 0; k < folders.size(); ++k) {
    if (!taken[k]) {
      left = k;
      ++left_count;
    }
  }
  if (left_count == 1) pair(entries[unpaired], left);
}

}  // namespace

void pair_joliet_names(std::span<const joliet_record> joliet, std::vector<iso_entry>& entries) {
  pair_files(joliet, entries);
  pair_folders(joliet, entries);
}

}  // namespace vux
