#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "disk/source/byte_source.h"
#include "platform/opened.h"

namespace vux {

/// A container library's read of `size` bytes at `offset` into `out`: the bytes read, or
/// a negative number on failure.
using library_read =
    std::function<std::int64_t(std::uint8_t* out, std::size_t size, std::uint64_t offset)>;

/// The disk of `size` bytes that `read` gives, each read checked against the size and asked
/// of the library in bounded pieces; `close` runs once, when the disk goes. Nothing (with a
/// problem naming `format`) when `size` is 0 or larger than any real disk.
opened<byte_source> library_disk(std::string_view format, std::uint64_t size, library_read read,
                                 std::function<void()> close);

/// The folder of `path` ("." for a bare name) and the last part of a name that a container
/// gives for a file it needs, whichever separator it uses: only files beside the container
/// are ever opened.
std::string folder_of(const std::string& path);
std::string base_name_of(std::string_view name);

/// The message for a format that this build cannot read.
std::string not_built_problem(std::string_view format, std::string_view library);

/// The message for a format whose library (by its file name, "libqcow.so.1") is not on this
/// machine, or lacks a function VUX calls.
std::string not_installed_problem(std::string_view format, std::string_view library);

}  // namespace vux
