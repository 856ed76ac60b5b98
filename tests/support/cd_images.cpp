/*
 * Wraps a plain ISO image in CD image formats, building each binary image in memory before writing
 * it out. write_raw_sectors puts sync, address and mode bytes in front of each sector's data, and
 * write_clone_cd reuses it for the .img before writing the text that describes the track.
 * write_nrg keeps the 2,048-byte sectors as they are and appends its chunks behind them. Sector
 * counts come from dividing the ISO's size by 2,048, and times from 75 sectors to a second.
 */
#include "support/cd_images.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace vux::testing {
namespace {

using bytes = std::vector<std::uint8_t>;

bytes read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const std::string& path, const bytes& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Appends the low `width` bytes of the value, highest first: 2048 in two bytes gives 08 00.
void put_be(bytes& out, std::uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Packs two decimal digits into one byte, so 59 becomes 0x59. The value must stay below 100.
std::uint8_t bcd(std::uint64_t value) {
  return static_cast<std::uint8_t>((value / 10) * 16 + value % 10);
}

}  // namespace

// `silence` must not be negative, as it is cast to an unsigned count. Bytes of the ISO after its
// last whole sector are dropped.
void write_raw_sectors(const std::string& iso, const std::string& bin, int mode, int silence) {
  const bytes cooked = read_all(iso);
  bytes raw;
  const std::size_t sectors = cooked.size() / 2048;
  raw.reserve((sectors + static_cast<std::size_t>(silence)) * 2352);
  for (std::size_t i = 0; i < sectors; ++i) {
    const std::uint64_t address = i + 150;  // 00:02:00, where the first track's data begins
    raw.push_back(0x00);
    raw.insert(raw.end(), 10, 0xFF);
    raw.push_back(0x00);
    // Minutes, seconds and frames: sector 4350 has address 4500, stored as 01 00 00.
    raw.push_back(bcd(address / 4500));
    raw.push_back(bcd(address / 75 % 60));
    raw.push_back(bcd(address % 75));
    raw.push_back(static_cast<std::uint8_t>(mode));
    if (mode == 2) {
      // The XA subheader, twice: file 0, channel 0, a data sector of form 1.
      for (int copy = 0; copy < 2; ++copy) raw.insert(raw.end(), {0x00, 0x00, 0x08, 0x00});
    }
    raw.insert(raw.end(), cooked.begin() + static_cast<std::ptrdiff_t>(i * 2048),
               cooked.begin() + static_cast<std::ptrdiff_t>((i + 1) * 2048));
    // The zeros fill the sector to 2,352 bytes: 16 + 2048 + 288 in mode 1, 16 + 8 + 2048 + 280 in
    // mode 2.
    raw.insert(raw.end(), mode == 2 ? 280 : 288, 0);
  }
  raw.insert(raw.end(), static_cast<std::size_t>(silence) * 2352, 0);
  write_all(bin, raw);
}

void write_clone_cd(const std::string& iso, const std::string& name) {
  write_raw_sectors(iso, name + ".img", 1);
  const std::size_t sectors = read_all(iso).size() / 2048;
  std::ofstream ccd(name + ".ccd", std::ios::binary | std::ios::trunc);
  // The TOC a single-session data disc carries: A0 and A1 name the first and last track, A2
  // the lead-out, then the data track.
  ccd << "[CloneCD]\r\nVersion=3\r\n[Disc]\r\nTocEntries=4\r\nSessions=1\r\n"
         "DataTracksScrambled=0\r\nCDTextLength=0\r\n[Session 1]\r\nPreGapMode=1\r\n"
         "PreGapSubC=0\r\n";
  // The data track starts at PLBA 0, so the lead-out's PLBA equals the number of sectors.
  const struct {
    int point;
    long long plba;
  } entries[] = {{0xA0, 4350}, {0xA1, 4425}, {0xA2, static_cast<long long>(sectors)}, {0x01, 0}};
  for (int i = 0; i < 4; ++i) {
    char point[8];
    std::snprintf(point, sizeof point, "0x%02x", entries[i].point);
    ccd << "[Entry " << i << "]\r\nSession=1\r\nPoint=" << point
        << "\r\nADR=0x01\r\nControl=0x04\r\nTrackNo=0\r\nAMin=0\r\nASec=0\r\nAFrame=0\r\n"
           "ALBA=-150\r\nZero=0\r\nPMin=0\r\nPSec=2\r\nPFrame=0\r\nPLBA="
        << entries[i].plba << "\r\n";
  }
  ccd << "[TRACK 1]\r\nMODE=1\r\nINDEX 1=0\r\n";
  // The temporary stream creates or empties the file and closes it at the end of the statement.
  std::ofstream(name + ".sub", std::ios::binary | std::ios::trunc);
}

void write_nrg(const std::string& iso, const std::string& nrg) {
  const bytes cooked = read_all(iso);
  const std::uint64_t pregap = 150 * 2048;
  bytes out(pregap, 0);
  out.insert(out.end(), cooked.begin(), cooked.end());
  // Taken before a chunk is appended, so this is the file offset of CUEX, which the footer passes
  // on. For an ISO of 350 sectors it is 307,200 + 716,800 = 1,024,000.
  const std::uint64_t chunks = out.size();
  const std::uint64_t sectors = cooked.size() / 2048;
  // CUEX: the pregap of track 1, its INDEX 01, and the lead-out, in LBA.
  bytes cuex;
  for (const auto& [track, index, lba] :
       {std::tuple{0x01, 0x00, -150LL}, std::tuple{0x01, 0x01, 0LL},
        std::tuple{0xAA, 0x01, static_cast<long long>(sectors)}}) {
    cuex.insert(cuex.end(),
                {0x41, static_cast<std::uint8_t>(track), static_cast<std::uint8_t>(index), 0x00});
    // The cast turns -150 into FF FF FF 6A, its two's complement form.
    put_be(cuex, static_cast<std::uint32_t>(lba), 4);
  }
  // DAOX: its header (size, catalog number, disc type, first and last track), then the
  // track: ISRC, sector size, mode 0 (MODE1), INDEX 00, INDEX 01 and its end in the file.
  bytes daox;
  put_be(daox, 0, 4);
  daox.insert(daox.end(), 13 + 1 + 2, 0);
  daox.insert(daox.end(), {0x01, 0x01});
  daox.insert(daox.end(), 12, 0);
  put_be(daox, 2048, 2);
  daox.insert(daox.end(), {0x00, 0x00, 0x00, 0x01});
  put_be(daox, 0, 8);
  // INDEX 01 and the end are byte offsets in this file, so both include the pregap's 307,200 zero
  // bytes.
  put_be(daox, pregap, 8);
  put_be(daox, pregap + cooked.size(), 8);
  // The size written counts the data alone, not the id or itself. Calls append in file order, so
  // END! has to come last, just before the footer.
  const auto chunk = [&out](const char* id, const bytes& data) {
    out.insert(out.end(), id, id + 4);
    put_be(out, data.size(), 4);
    out.insert(out.end(), data.begin(), data.end());
  };
  chunk("CUEX", cuex);
  chunk("DAOX", daox);
  chunk("SINF", bytes{0, 0, 0, 1});
  chunk("END!", bytes{});
  out.insert(out.end(), {'N', 'E', 'R', '5'});
  put_be(out, chunks, 8);
  write_all(nrg, out);
}

// Counts from zero, without the 150 that sector addresses add: 350 sectors give 00:04:50.
std::string cd_length(const std::string& iso) {
  const std::uint64_t sectors = read_all(iso).size() / 2048;
  char text[64];
  std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu",
                static_cast<unsigned long long>(sectors / 4500),
                static_cast<unsigned long long>(sectors / 75 % 60),
                static_cast<unsigned long long>(sectors % 75));
  return text;
}

}  // namespace vux::testing
