/*
 * Splits a list literal by searching for the quotes and separator between items, after stripping
 * the outer brackets and quotes.
 */
#include "host/list_items.h"

std::optional<std::vector<std::string>> ListItems(std::string_view text, char separator) {
  if (text == "[]") return std::vector<std::string>{};
  // The shortest literal with an item is [""], one empty item; the length test keeps ["] from
  // matching both ends with one quote.
  if (text.size() < 4 || text.substr(0, 2) != "[\"" || text.substr(text.size() - 2) != "\"]")
    return std::nullopt;
  const std::string_view inner = text.substr(2, text.size() - 4);
  const std::string between{'"', separator, '"'};
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = inner.find(between, start);
    items.emplace_back(inner.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return items;
    start = end + between.size();
  }
}
