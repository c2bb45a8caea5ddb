// The script host's List(): a list literal into its items.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// nullopt when text is not a list literal ("#Err", say). Items are not
// escaped in a literal, so an item holding quote-separator-quote splits.
std::optional<std::vector<std::string>> ListItems(std::string_view text, char separator);
