// Every call into libarchive (loaded when first needed, disk/loader), which unpacks compressed
// streams and reads ZIP and 7z archives for VUX: each reads VUX's own checked source of the
// file through callbacks, never the file by its name.
#include "disk/archive/packed_file.h"
#include "disk/source/spooled_bytes.h"

#if VUX_HAVE_LIBARCHIVE

#include <algorithm>
#include <memory>

#include "disk/loader/archive_library.h"

namespace vux {
namespace {

// 64 KiB, the size both of the pieces read from the file and of those unpacked.
constexpr std::size_t read_piece = 1 << 16;
// 4,194,304 items, which bounds the list that read_archive_items builds in memory.
constexpr std::size_t max_items = 1 << 22;

// The file as libarchive reads it: a position, and a buffer that each read refills.
struct source_cursor {
  const archive_library& library;
  const byte_source& source;
  std::uint64_t at = 0;
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(read_piece);
};

// Lends libarchive the cursor's own buffer, which stays as it is until the next read refills it.
// The position moves only after a read that succeeded.
la_ssize_t read_source(struct archive* a, void* data, const void** out) {
  auto& cursor = *static_cast<source_cursor*>(data);
  // All three callbacks keep `at` within the file's size, so the subtraction does not wrap. A file
  // of 100,000 bytes comes as 65,536, then 34,464, then 0, which tells libarchive of the end.
  const auto count = static_cast<std::size_t>(
      std::min<std::uint64_t>(cursor.buffer.size(), cursor.source.size() - cursor.at));
  if (count == 0) return 0;
  if (!cursor.source.read(cursor.at, std::span(cursor.buffer).first(count))) {
    cursor.library.set_error(a, EIO, "the file cannot be read");
    return ARCHIVE_FATAL;
  }
  cursor.at += count;
  *out = cursor.buffer.data();
  return static_cast<la_ssize_t>(count);
}

la_int64_t seek_source(struct archive*, void* data, la_int64_t offset, int whence) {
  auto& cursor = *static_cast<source_cursor*>(data);
  const auto size = static_cast<la_int64_t>(cursor.source.size());
  la_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<la_int64_t>(cursor.at);
  if (whence == SEEK_END) base = size;
  // The target must lie between 0 and the size, the end included. With size 100 and position 40,
  // SEEK_CUR by -41 fails since 41 > 40, while +60 lands on 100 and is accepted.
  if ((offset < 0 && -offset > base) || (offset > 0 && offset > size - base)) {
    return ARCHIVE_FATAL;
  }
  cursor.at = static_cast<std::uint64_t>(base + offset);
  return static_cast<la_int64_t>(cursor.at);
}

la_int64_t skip_source(struct archive*, void* data, la_int64_t request) {
  auto& cursor = *static_cast<source_cursor*>(data);
  if (request <= 0) return 0;
  // Moves no further than the end and reports how far it got, since libarchive accepts a skip
  // shorter than it asked for.
  const auto skipped = std::min<std::uint64_t>(static_cast<std::uint64_t>(request),
                                               cursor.source.size() - cursor.at);
  cursor.at += skipped;
  return static_cast<la_int64_t>(skipped);
}

// Frees a reader through the function table it was made with, as the library is loaded at run
// time. The table must therefore outlive the reader.
struct archive_free {
  const archive_library* library;
  void operator()(struct archive* a) const { library->read_free(a); }
};
using archive_reader = std::unique_ptr<struct archive, archive_free>;

std::string damaged(packed_kind kind) {
  return is_archive(kind) ? "a damaged " + std::string(packed_name(kind)) + " archive"
                          : "a damaged or cut-short " + std::string(packed_name(kind)) + " stream";
}

std::string encrypted(packed_kind kind) {
  return "an encrypted " + std::string(packed_name(kind)) + " archive, which vux does not read";
}

// Why the last call on `a`, opened, failed.
std::string failure(const archive_library& library, struct archive* a, packed_kind kind) {
  // Only a positive answer means encryption; libarchive answers below zero when it does not know
  // or the format cannot tell, and those cases count as damage.
  return library.read_has_encrypted_entries(a) > 0 ? encrypted(kind) : damaged(kind);
}

struct opened_reader {
  archive_reader a;
  std::string problem;
};

// A reader of `kind` over the file of `cursor`, or why there is none.
opened_reader open_reader(source_cursor& cursor, packed_kind kind) {
  const archive_library& library = cursor.library;
  archive_reader a(library.read_new(), archive_free{&library});
  if (!a) return {nullptr, damaged(kind)};
  int support = ARCHIVE_OK;
  switch (kind) {
    case packed_kind::gzip: support = library.read_support_filter_gzip(a.get()); break;
    case packed_kind::xz: support = library.read_support_filter_xz(a.get()); break;
    case packed_kind::bzip2: support = library.read_support_filter_bzip2(a.get()); break;
    case packed_kind::zstd: support = library.read_support_filter_zstd(a.get()); break;
    case packed_kind::zip: support = library.read_support_format_zip(a.get()); break;
    case packed_kind::seven_zip: support = library.read_support_format_7zip(a.get()); break;
    case packed_kind::none: return {nullptr, damaged(kind)};
  }
  // A filter that would run an outside program says ARCHIVE_WARN: none is run here.
  const bool set = support == ARCHIVE_OK &&
                   (is_archive(kind) || library.read_support_format_raw(a.get()) == ARCHIVE_OK) &&
                   library.read_set_read_callback(a.get(), read_source) == ARCHIVE_OK &&
                   library.read_set_seek_callback(a.get(), seek_source) == ARCHIVE_OK &&
                   library.read_set_skip_callback(a.get(), skip_source) == ARCHIVE_OK &&
                   library.read_set_callback_data(a.get(), &cursor) == ARCHIVE_OK;
  if (!set) return {nullptr, "libarchive cannot read " + std::string(packed_name(kind))};
  // No format has been chosen when the open fails, and libarchive can tell nothing of
  // encryption then (asking would read through a null format).
  if (library.read_open1(a.get()) != ARCHIVE_OK) return {nullptr, damaged(kind)};
  return {std::move(a), {}};
}

// The next item's header: nothing at the end; a problem when it cannot be read.
struct next_item {
  struct archive_entry* entry = nullptr;
  std::string problem;
};
next_item read_header(const archive_library& library, struct archive* a, packed_kind kind) {
  struct archive_entry* entry = nullptr;
  const int status = library.read_next_header(a, &entry);
  // Both members stay empty at the end, which is how callers tell it from a failure.
  if (status == ARCHIVE_EOF) return {};
  // libarchive's codes fall as they get worse: a warning still comes with a usable header, and
  // only what lies below it is a failure.
  if (status < ARCHIVE_WARN) return {nullptr, failure(library, a, kind)};
  // Tested for each item before its data is touched, so an encrypted item is named as such and not
  // as damage.
  if (library.entry_is_encrypted(entry)) return {nullptr, encrypted(kind)};
  return {entry, {}};
}

// The data of the item whose header was read last, into `store`.
opened<byte_source> unpack_data(const archive_library& library, struct archive* a, packed_kind kind,
                                spooled_bytes& store) {
  std::vector<std::uint8_t> buffer(read_piece);
  for (;;) {
    const la_ssize_t got = library.read_data(a, buffer.data(), buffer.size());
    if (got == 0) break;
    // Here even a warning is a failure, unlike for headers, since doubtful data must not pass as
    // whole. Returning before finish() hands out nothing of what was stored so far.
    if (got < 0) return {nullptr, failure(library, a, kind)};
    if (!store.append(std::span(buffer).first(static_cast<std::size_t>(got)))) {
      return {nullptr, store.problem()};
    }
  }
  return {store.finish(), {}};
}

std::string not_installed(packed_kind kind) {
  return "a " + std::string(packed_name(kind)) +
         " file, and libarchive.so.13, which reads it, is not installed";
}

}  // namespace

bool packed_files_built() { return true; }

opened<byte_source> unpack_stream(const byte_source& file, packed_kind kind,
                                  std::uint64_t memory_bound, const std::string& folder) {
  const archive_library* const library = archive_functions();
  if (library == nullptr) return {nullptr, not_installed(kind)};
  // Declared before the reader, and so destroyed after it: libarchive holds the cursor's address
  // for its callbacks.
  source_cursor cursor{*library, file};
  const opened_reader reader = open_reader(cursor, kind);
  if (!reader.a) return {nullptr, reader.problem};
  struct archive* const a = reader.a.get();
  const next_item item = read_header(*library, a, kind);
  // The end without a single item carries no problem of its own and is reported as damage.
  if (!item.entry) return {nullptr, item.problem.empty() ? damaged(kind) : item.problem};
  spooled_bytes store(memory_bound, folder);
  return unpack_data(*library, a, kind, store);
}

archive_items read_archive_items(const byte_source& file, packed_kind kind) {
  const archive_library* const library = archive_functions();
  if (library == nullptr) return {{}, not_installed(kind)};
  const archive_library& l = *library;
  source_cursor cursor{l, file};
  const opened_reader reader = open_reader(cursor, kind);
  if (!reader.a) return {{}, reader.problem};
  struct archive* const a = reader.a.get();
  archive_items read;
  for (;;) {
    const next_item item = read_header(l, a, kind);
    // The items gathered so far are dropped, so a caller gets the full list or none.
    if (!item.problem.empty()) return {{}, item.problem};
    if (!item.entry) break;
    // Tested before the item is added: exactly max_items pass, and the header after them ends the
    // reading.
    if (read.items.size() == max_items) return {{}, "an archive of too many files"};
    archive_item made;
    const char* utf8 = l.entry_pathname_utf8(item.entry);
    // The UTF-8 form is null when the stored name cannot be converted, and the name as stored
    // serves then. If that is null too, the path stays empty and archive_tree::of leaves the item
    // out.
    const char* name = utf8 != nullptr ? utf8 : l.entry_pathname(item.entry);
    if (name != nullptr) made.path = name;
    made.directory = l.entry_filetype(item.entry) == AE_IFDIR;
    // A size that is not recorded, or is negative, leaves 0, which keeps the cast to unsigned from
    // making a huge number.
    if (l.entry_size_is_set(item.entry) && l.entry_size(item.entry) > 0) {
      made.size = static_cast<std::uint64_t>(l.entry_size(item.entry));
    }
    made.mtime = l.entry_mtime_is_set(item.entry) ? l.entry_mtime(item.entry) : 0;
    // 0200 is the owner's write bit: mode 0644 keeps it and is writable, 0444 does not and is
    // read-only.
    made.read_only = (l.entry_perm(item.entry) & 0200) == 0;
    read.items.push_back(std::move(made));
    // Called explicitly so that a failed skip is reported with this item; a warning is let pass.
    if (l.read_data_skip(a) < ARCHIVE_WARN) return {{}, failure(l, a, kind)};
  }
  return read;
}

opened<byte_source> unpack_archive_item(const byte_source& file, packed_kind kind,
                                        std::size_t index, std::uint64_t memory_bound,
                                        const std::string& folder) {
  const archive_library* const library = archive_functions();
  if (library == nullptr) return {nullptr, not_installed(kind)};
  source_cursor cursor{*library, file};
  const opened_reader reader = open_reader(cursor, kind);
  if (!reader.a) return {nullptr, reader.problem};
  struct archive* const a = reader.a.get();
  // Counts every header, folders included, just as read_archive_items adds one item for each, so
  // an index means the same in both. For index 2, items 0 and 1 are skipped and the loop stops at
  // the third header with its data still unread.
  for (std::size_t at = 0;; ++at) {
    const next_item item = read_header(*library, a, kind);
    // An index beyond the last item meets the end of the archive and is reported as damage.
    if (!item.entry) return {nullptr, item.problem.empty() ? damaged(kind) : item.problem};
    if (at == index) break;
    if (library->read_data_skip(a) < ARCHIVE_WARN) return {nullptr, failure(*library, a, kind)};
  }
  spooled_bytes store(memory_bound, folder);
  return unpack_data(*library, a, kind, store);
}

}  // namespace vux

#else

namespace vux {

bool packed_files_built() { return false; }

namespace {

// Signatures are recognised without libarchive, so even this build can name the kind of file it
// cannot read.
std::string not_built(packed_kind kind) {
  return "a " + std::string(packed_name(kind)) +
         " file, and this vux was built without libarchive to read it";
}

}  // namespace

opened<byte_source> unpack_stream(const byte_source&, packed_kind kind, std::uint64_t,
                                  const std::string&) {
  return {nullptr, not_built(kind)};
}

archive_items read_archive_items(const byte_source&, packed_kind kind) {
  return {{}, not_built(kind)};
}

opened<byte_source> unpack_archive_item(const byte_source&, packed_kind kind, std::size_t,
                                        std::uint64_t, const std::string&) {
  return {nullptr, not_built(kind)};
}

}  // namespace vux

#endif
