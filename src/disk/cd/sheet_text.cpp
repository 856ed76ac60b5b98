/*
 * Cuts the text of a CD sheet into lines that are views of the caller's text, which must outlive
 * them, and cuts a line into words that own their characters.
 */
#include "disk/cd/sheet_text.h"

#include "platform/ascii.h"

namespace vux {

std::vector<sheet_word> sheet_words(std::string_view line) {
  std::vector<sheet_word> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const char c = line[at];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++at;
      continue;
    }
    sheet_word word;
    if (c == '"') {
      word.quoted = true;
      // No escapes: the names that Windows tools record hold backslashes of their own.
      for (++at; at < line.size() && line[at] != '"'; ++at) word.text += line[at];
      // An unclosed quote takes the rest of the line and leaves `at` one past its size, which
      // still ends the loop.
      ++at;  // the closing quote
    } else {
      while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') {
        word.text += line[at++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::vector<std::string_view> sheet_lines(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    // Each break character ends a line, so "a\r\nb" gives "a", "" and "b".
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool is_keyword(const sheet_word& word, std::string_view keyword) {
  return !word.quoted && same_folded(word.text, keyword);
}

}  // namespace vux
