/*
 * Checks the glyph tables against known characters, then sweeps the code page numbers that
 * read_code_page() accepts to see that of() can build each one and that its high bytes give
 * visible text. The later tests cover translation of a whole text and the parsing of code page
 * names. They depend on the C library's iconv knowing these code pages, so a failure can come from
 * the system as well as from the code.
 */
#include "platform/terminal/code_page_glyphs.h"

#include <gtest/gtest.h>

#include "platform/code_pages.h"
#include "platform/terminal/cp437.h"

namespace vux {
namespace {

TEST(code_page_glyphs, bytes_above_127_show_as_their_code_page_gives_them) {
  const struct {
    int code_page;
    std::uint8_t byte;
    const char* shown;
  } cases[] = {
      {437, 0xD8, "\u256a"},  // ╪
      {850, 0xD8, "\u00cf"},  // Ï, where 437 draws a box
      {850, 0x9D, "\u00d8"},  // Ø, where 437 has ¥
      {850, 0x9A, "\u00dc"},  // Ü, as in 437
      {866, 0x80, "\u0410"},  // Cyrillic А
      {737, 0x80, "\u0391"},  // Greek Α
      {852, 0xA5, "\u0105"},  // ą
  };
  for (const auto& c : cases) {
    const std::optional<code_page_glyphs> glyphs = code_page_glyphs::of(c.code_page);
    // An assertion, not an expectation, because the lines below dereference the optional.
    ASSERT_TRUE(glyphs) << c.code_page;
    EXPECT_EQ(glyphs->glyph(c.byte), c.shown) << c.code_page << ", byte " << int{c.byte};
    // Below 128 every code page shows what code page 437 does: no control reaches the terminal.
    EXPECT_EQ(glyphs->glyph(0x07), cp437_glyph(0x07)) << c.code_page;
    EXPECT_EQ(glyphs->glyph('A'), "A") << c.code_page;
  }
}

TEST(code_page_glyphs, every_code_page_read_gives_a_printable_character_for_every_byte) {
  for (int number = 0; number < 1000; ++number) {
    // The parser decides which numbers are tried, so a code page newly accepted there is tested
    // here without a change to this loop.
    if (!read_code_page(std::to_string(number))) continue;
    const std::optional<code_page_glyphs> glyphs = code_page_glyphs::of(number);
    ASSERT_TRUE(glyphs) << "iconv knows CP" << number;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const std::string_view shown = glyphs->glyph(static_cast<std::uint8_t>(byte));
      ASSERT_FALSE(shown.empty()) << number << ", " << byte;
      const auto first = static_cast<unsigned char>(shown[0]);
      // 0xC2 is the lowest lead byte of a valid multi-byte UTF-8 character, so this refuses ASCII
      // and a stray continuation byte alike.
      EXPECT_GE(first, 0xC2) << number << ", " << byte << ": a character above ASCII";
    }
  }
  // The C library's code page 437 is the table the screen draws it with.
  const std::optional<code_page_glyphs> through_iconv = code_page_glyphs::of(437);
  ASSERT_TRUE(through_iconv);
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    EXPECT_EQ(through_iconv->glyph(static_cast<std::uint8_t>(byte)),
              cp437_glyph(static_cast<std::uint8_t>(byte)))
        << byte;
  }
}

TEST(code_page_glyphs, translates_the_bytes_above_127_of_a_text_and_no_other) {
  const std::optional<code_page_glyphs> glyphs = code_page_glyphs::of(850);
  ASSERT_TRUE(glyphs);
  std::string out = "> ";
  // The literal is split because a hex escape takes every hex digit after it: "\xd8C" would be
  // read as one escape, not as D8 followed by C.
  glyphs->append_translated(out,
                            "\x9aN\xd8"
                            "C\x99"
                            "D\x90\x01 TXT\n");
  // The "> " already in the string must survive, as the call appends. Byte 01 and the line break
  // pass through unchanged here, whereas glyph() would turn them into pictures.
  EXPECT_EQ(out, "> \u00dcN\u00cfC\u00d6D\u00c9\x01 TXT\n");
}

// The prefixes cp, CP and ibm are optional, but digits must follow: "cp" alone gives nothing. A
// well-formed number is not enough either, as 999, 867 and 1252 are refused.
TEST(read_code_page, takes_the_numbers_of_the_dos_code_pages) {
  const struct {
    const char* text;
    std::optional<int> code_page;
  } cases[] = {
      {"850", 850},           {"cp850", 850},        {"CP852", 852},         {"ibm866", 866},
      {"437", 437},           {"861", 861},          {"737", 737},           {"999", std::nullopt},
      {"", std::nullopt},     {"cp", std::nullopt},  {"8500", std::nullopt}, {"utf8", std::nullopt},
      {"1252", std::nullopt}, {"867", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(read_code_page(c.text), c.code_page) << c.text;
}

}  // namespace
}  // namespace vux
