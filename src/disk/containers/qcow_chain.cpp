#include "disk/containers/qcow_chain.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "disk/containers/library_image.h"
#include "disk/source/byte_order.h"

namespace vux {
namespace {

constexpr std::uint32_t max_backing_name = 1023;  // the format's own limit
constexpr std::uint32_t backing_format_extension = 0xE2792ACA;
constexpr std::uint32_t max_format_name = 64;
constexpr int max_extensions = 64;
constexpr std::uint64_t offset_mask = 0x00FFFFFFFFFFFE00;
constexpr std::uint64_t compressed_bit = std::uint64_t{1} << 62;
constexpr std::uint64_t zero_bit = 1;

// The fields of a header that say where an image's clusters are.
struct qcow_header {
  std::uint32_t version = 0;
  std::uint32_t cluster_bits = 0;
  std::uint64_t disk_size = 0;
  std::uint64_t l1_offset = 0;
  std::uint64_t l1_size = 0;
};

std::optional<qcow_header> read_header(const byte_source& file) {
  std::array<std::uint8_t, 72> bytes{};
  if (!file.read(0, bytes)) return std::nullopt;
  qcow_header header;
  header.version = read_be32(bytes, 4);
  header.cluster_bits = read_be32(bytes, 20);
  header.disk_size = read_be64(bytes, 24);
  header.l1_size = read_be32(bytes, 36);
  header.l1_offset = read_be64(bytes, 40);
  // qcow_damage holds these in range; a file that changed since is simply not read.
  if (header.cluster_bits < 9 || header.cluster_bits > 21) return std::nullopt;
  return header;
}

// The backing format that the header's extensions record; empty when none does.
std::string recorded_format(const byte_source& file, std::uint32_t version,
                            std::uint32_t cluster_bits) {
  std::uint64_t at = 72;
  if (version >= 3) {
    std::array<std::uint8_t, 4> length{};
    if (!file.read(100, length)) return {};
    at = read_be32(length, 0);
  }
  // The extensions lie in the first cluster, after the header.
  const std::uint64_t end = std::min(std::uint64_t{1} << cluster_bits, file.size());
  for (int count = 0; count < max_extensions && lies_within(at, 8, end); ++count) {
    std::array<std::uint8_t, 8> head{};
    if (!file.read(at, head)) return {};
    const std::uint32_t type = read_be32(head, 0);
    const std::uint32_t length = read_be32(head, 4);
    if (type == 0 || !lies_within(at + 8, length, end)) return {};
    if (type == backing_format_extension) {
      if (length > max_format_name) return {};
      std::string name(length, '\0');
      if (!file.read(at + 8, std::span(reinterpret_cast<std::uint8_t*>(name.data()), length))) {
        return {};
      }
      return name;
    }
    at += 8 + (std::uint64_t{length} + 7) / 8 * 8;
  }
  return {};
}

// What a cluster of one image holds.
enum class held { data, zeros, elsewhere };

// One image of the chain and the last of its tables read, kept for the reads that follow.
class chain_layer {
 public:
  chain_layer(qcow_layer layer, std::optional<qcow_header> header)
      : layer_(std::move(layer)), header_(header) {}

  // What the image holds at `offset`, and for how many bytes from there at least (set in
  // `run`); nothing when its tables cannot be read.
  std::optional<held> at(std::uint64_t offset, std::uint64_t& run) {
    if (!header_) {
      const std::uint64_t size = layer_.data->size();
      if (offset >= size) return held::zeros;  // the overlay is larger than the raw file
      run = size - offset;
      return held::data;
    }
    // Past the end of a smaller backing image there is nothing to hold: qemu reads zeros.
    if (offset >= header_->disk_size) return held::zeros;
    const std::uint32_t bits = header_->cluster_bits;
    // A last cluster may reach past the disk's end, which its library does not read.
    run = std::min((std::uint64_t{1} << bits) - (offset & ((std::uint64_t{1} << bits) - 1)),
                   header_->disk_size - offset);
    const std::uint64_t l1_index = offset >> (bits + bits - 3);
    if (l1_index >= header_->l1_size) return held::elsewhere;
    const std::optional<std::uint64_t> entry =
        l2_entry(l1_index, (offset >> bits) & ((std::uint64_t{1} << (bits - 3)) - 1));
    if (!entry) return std::nullopt;
    if ((*entry & compressed_bit) != 0) return held::data;
    if (header_->version >= 3 && (*entry & zero_bit) != 0) return held::zeros;
    return (*entry & offset_mask) != 0 ? held::data : held::elsewhere;
  }

  const byte_source& data() const { return *layer_.data; }

 private:
  // The L2 entry `index` of the table that L1 entry `l1_index` names; 0 for a table that
  // is not there.
  std::optional<std::uint64_t> l2_entry(std::uint64_t l1_index, std::uint64_t index) {
    if (l1_index != l1_index_) {
      std::array<std::uint8_t, 8> entry{};
      if (!layer_.tables->read(header_->l1_offset + l1_index * 8, entry)) return std::nullopt;
      const std::uint64_t l2_offset = read_be64(entry, 0) & offset_mask;
      l2_.clear();
      if (l2_offset != 0) {
        l2_.resize(std::size_t{1} << header_->cluster_bits);
        if (!layer_.tables->read(l2_offset, l2_)) {
          l1_index_ = no_table;
          return std::nullopt;
        }
      }
      l1_index_ = l1_index;
    }
    if (l2_.empty()) return 0;
    return read_be64(l2_, static_cast<std::size_t>(index * 8));
  }

  static constexpr std::uint64_t no_table = ~std::uint64_t{0};

  qcow_layer layer_;
  std::optional<qcow_header> header_;  // nothing for a raw file
  std::uint64_t l1_index_ = no_table;  // of the table in l2_
  std::vector<std::uint8_t> l2_;       // empty when that L1 entry names no table
};

// Where a stretch of the disk comes from: zeros, or the data of one image.
struct stretch {
  bool zeros = true;
  std::size_t layer = 0;
  std::uint64_t length = 0;
};

class chain_disk final : public byte_source {
 public:
  chain_disk(std::vector<chain_layer> layers, std::uint64_t size)
      : layers_(std::move(layers)), size_(size) {}

  std::uint64_t size() const override { return size_; }

  bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    if (!lies_within(offset, out.size(), size_)) return false;
    const std::lock_guard lock(mutex_);
    std::size_t done = 0;
    std::optional<stretch> pending;
    std::size_t pending_at = 0;
    const auto flush = [&]() -> bool {
      if (!pending) return true;
      const std::span<std::uint8_t> part =
          out.subspan(pending_at, static_cast<std::size_t>(pending->length));
      if (pending->zeros) {
        std::fill(part.begin(), part.end(), std::uint8_t{0});
        return true;
      }
      return layers_[pending->layer].data().read(offset + pending_at, part);
    };
    while (done < out.size()) {
      const std::optional<stretch> next = stretch_at(offset + done, out.size() - done);
      if (!next) return false;
      if (pending && pending->zeros == next->zeros &&
          (next->zeros || pending->layer == next->layer)) {
        pending->length += next->length;
      } else {
        if (!flush()) return false;
        pending = next;
        pending_at = done;
      }
      done += static_cast<std::size_t>(next->length);
    }
    return flush();
  }

 private:
  // Where the bytes from `offset` come from, for at most `most` of them (at least one).
  std::optional<stretch> stretch_at(std::uint64_t offset, std::uint64_t most) const {
    std::uint64_t length = most;
    for (std::size_t index = 0; index < layers_.size(); ++index) {
      std::uint64_t run = most;
      const std::optional<held> found = layers_[index].at(offset, run);
      if (!found) return std::nullopt;
      length = std::min(length, run);
      if (*found == held::zeros) return stretch{true, 0, length};
      if (*found == held::data) return stretch{false, index, length};
    }
    return stretch{true, 0, length};  // held by none: never written
  }

  mutable std::vector<chain_layer> layers_;
  std::uint64_t size_;
  mutable std::mutex mutex_;
};

// The header of an image that holds nothing, and zeros after it.
class stand_in final : public byte_source {
 public:
  explicit stand_in(std::uint64_t disk_size) {
    constexpr std::uint32_t bits = 21;
    const std::uint64_t l1_size =
        (disk_size + (std::uint64_t{1} << (bits + bits - 3)) - 1) >> (bits + bits - 3);
    const std::uint64_t l1_offset = std::uint64_t{3} << bits;
    size_ = l1_offset + l1_size * 8;
    const auto put = [this](std::size_t at, std::uint64_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) {
        header_[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
      }
    };
    put(0, 0x514649FB, 4);  // "QFI\xFB"
    put(4, 2, 4);
    put(20, bits, 4);
    put(24, disk_size, 8);
    put(36, l1_size, 4);
    put(40, l1_offset, 8);
    put(48, std::uint64_t{1} << bits, 8);  // the refcount table
    put(56, 1, 4);
  }

  std::uint64_t size() const override { return size_; }

  bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
    if (!lies_within(offset, out.size(), size_)) return false;
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    for (std::size_t i = 0; i < out.size() && offset + i < header_.size(); ++i) {
      out[i] = header_[static_cast<std::size_t>(offset) + i];
    }
    return true;
  }

 private:
  std::array<std::uint8_t, 72> header_{};
  std::uint64_t size_ = 0;
};

}  // namespace

std::unique_ptr<byte_source> qcow_stand_in(std::uint64_t disk_size) {
  return std::make_unique<stand_in>(disk_size);
}

qcow_backing qcow_backing_of(const byte_source& file) {
  std::array<std::uint8_t, 24> header{};
  qcow_backing backing;
  if (!file.read(0, header)) {
    backing.state = qcow_backing::kind::unreadable;
    return backing;
  }
  const std::uint64_t offset = read_be64(header, 8);
  const std::uint32_t size = read_be32(header, 16);
  if (offset == 0) return backing;
  backing.state = qcow_backing::kind::unreadable;
  if (size == 0 || size > max_backing_name || !lies_within(offset, size, file.size())) {
    return backing;
  }
  std::string recorded(size, '\0');
  if (!file.read(offset, std::span(reinterpret_cast<std::uint8_t*>(recorded.data()), size))) {
    return backing;
  }
  backing.state = qcow_backing::kind::named;
  backing.name = base_name_of(recorded);
  backing.recorded = std::move(recorded);
  backing.format = recorded_format(file, read_be32(header, 4), read_be32(header, 20));
  return backing;
}

std::unique_ptr<byte_source> qcow_chain_disk(std::vector<qcow_layer> layers) {
  if (layers.empty() || !layers.front().tables) return nullptr;
  std::vector<chain_layer> chain;
  chain.reserve(layers.size());
  std::uint64_t size = 0;
  for (qcow_layer& layer : layers) {
    std::optional<qcow_header> header;
    if (layer.tables) {
      header = read_header(*layer.tables);
      if (!header) return nullptr;
    }
    if (chain.empty()) size = header->disk_size;
    chain.emplace_back(std::move(layer), header);
  }
  return std::make_unique<chain_disk>(std::move(chain), size);
}

}  // namespace vux
