#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vux {

/// The words of one line of a CD sheet (a cue sheet, a table of contents): runs of
/// characters between blanks, a "quoted" run taken whole without its quotes. A word that was
/// quoted is marked, so that a file's name is told from a keyword.
struct sheet_word {
  std::string text;
  bool quoted = false;
};
std::vector<sheet_word> sheet_words(std::string_view line);

/// The lines of `text`, a byte-order mark at its start dropped, each without its line break.
std::vector<std::string_view> sheet_lines(std::string_view text);

/// True when `word` is `keyword` in any case of a-z.
bool is_keyword(const sheet_word& word, std::string_view keyword);

}  // namespace vux
