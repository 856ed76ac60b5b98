// Where a cue sheet's data track lies in its file: the frames before it counted in the
// sector sizes of the tracks they belong to, its pregap in the file passed over, its end at
// the next track of the same file.
#include "disk/cd/cue_sheet.h"

#include <gtest/gtest.h>

namespace vux {
namespace {

TEST(cue_sheet, the_data_track_is_found_where_its_index_01_lies) {
  const struct {
    const char* name;
    const char* text;
    cd_data_track track;
  } cases[] = {
      {"one file, data first, audio after",
       "FILE \"a.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n"
       "TRACK 02 AUDIO\nINDEX 00 00:10:00\nINDEX 01 00:12:00\n",
       {"a.bin", 0, 750, cd_raw_mode1_sectors}},
      {"audio first in the same file: its frames are 2,352 bytes",
       "FILE \"a.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
       "TRACK 02 MODE1/2048\nINDEX 01 00:01:00\n",
       {"a.bin", 75 * 2352, std::nullopt, cd_cooked_sectors}},
      {"a pregap in the file, before INDEX 01",
       "FILE \"a.bin\" BINARY\nTRACK 01 MODE2/2336\nINDEX 00 00:00:00\nINDEX 01 00:02:00\n",
       {"a.bin", 150 * 2336, std::nullopt, cd_mode2_2336_sectors}},
      {"a file a track: the data's file is its own",
       "REM x\nFILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
       "FILE data.bin BINARY\nTRACK 02 MODE2/2352\nPREGAP 00:02:00\nINDEX 01 00:00:00\n",
       {"data.bin", 0, std::nullopt, cd_raw_mode2_sectors}},
      {"an unquoted name with blanks",
       "FILE my game.bin BINARY\ntrack 1 mode1/2352\nindex 1 0:0:0\n",
       {"my game.bin", 0, std::nullopt, cd_raw_mode1_sectors}},
  };
  for (const auto& c : cases) {
    const cd_sheet_result read = read_cue_sheet(c.text);
    ASSERT_TRUE(read.track) << c.name << ": " << read.problem;
    EXPECT_EQ(*read.track, c.track) << c.name;
    EXPECT_TRUE(looks_like_cue_sheet(c.text)) << c.name;
  }
  for (const char* damaged : {"TRACK 01 MODE1/2352\nINDEX 01 00:00:00\n",  // no FILE
                              "FILE a.bin BINARY\nTRACK 01 MODE9/2352\nINDEX 01 00:00:00\n",
                              "FILE a.bin BINARY\nTRACK 01 MODE1/2352\n",  // no INDEX 01
                              "FILE a.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:75\n"}) {
    EXPECT_EQ(read_cue_sheet(damaged).problem, "a damaged cue sheet") << damaged;
  }
  EXPECT_FALSE(looks_like_cue_sheet("TRACK 01 AUDIO\nFILE a.bin BINARY\n"));
  EXPECT_FALSE(looks_like_cue_sheet("hello\nFILE a.bin BINARY\nTRACK 01 AUDIO\n"));
}

}  // namespace
}  // namespace vux
