#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "disk/source/byte_source.h"

namespace vux {

/// What a QCOW2 header names as the image's backing file.
struct qcow_backing {
  enum class kind {
    none,       // the image stands alone
    named,      // `name` is the last part of the name recorded
    unreadable  // the name recorded lies outside the header's bounds or the file
  };
  kind state = kind::none;
  std::string recorded;  // the name as the header holds it
  std::string name;      // its last part; empty when that is no file's name ("x/", "..")
  std::string format;    // the backing format the header records ("qcow2", "raw"); may be empty
};

/// The backing file of the QCOW2 image `file`, as its header and its extensions give it.
/// REQUIRES: qcow_damage found nothing wrong with `file`.
qcow_backing qcow_backing_of(const byte_source& file);

/// One image of a chain: the QCOW2 file whose tables say which clusters it holds, and its
/// disk as its library reads it, of which only the clusters the file holds are asked; or a
/// raw backing file (no `tables`), whose bytes are the disk.
struct qcow_layer {
  std::shared_ptr<const byte_source> tables;
  std::shared_ptr<const byte_source> data;
};

/// The disk of a chain of images, the overlay first and each next one its backing file,
/// read as qemu reads it: a cluster comes from the first image that holds it, zeros where
/// that image marks it as zeros (QCOW2 version 3) or where none holds it, zeros past the
/// end of a backing file that is shorter than the overlay. Reads are serialised, so the
/// libraries are never entered from two threads at once. Nothing when the overlay's header
/// cannot be read. REQUIRES: every QCOW2 file of the chain passed qcow_damage.
std::unique_ptr<byte_source> qcow_chain_disk(std::vector<qcow_layer> layers);

/// An empty QCOW2 image of `disk_size` bytes that holds no cluster, laid out as qemu-img lays
/// out one with clusters of 2 MB: what libqcow may be handed as the parent of an image that
/// names a backing file, since it reads no such image without one.
std::unique_ptr<byte_source> qcow_stand_in(std::uint64_t disk_size);

}  // namespace vux
