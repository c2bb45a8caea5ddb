// An ordered list of 8-bit texts; the items of one call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "functions/name_comparison.h"
#include "functions/name_index.h"

class TStringList {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // Whose bytes a text given to the list is a view of. Lasting: bytes that
  // outlive every reading of the list's lines, so that a line they hold as
  // it is stored is kept as a view of them, not copied. Passing: any other.
  enum class TBytes { Passing, Lasting };

  void Clear();
  void Add(std::string_view item, TBytes bytes = TBytes::Passing);
  // It and both below first check the lines set under a hint that no lookup
  // has confirmed yet (see SetValue).
  std::size_t Count() {
    checkPending();
    return lines_.size() - holes_;
  }
  // Both first close the holes that deleted lines left, which moves the
  // lines behind them and rebuilds the name index: hence not const. The
  // views live until the list next changes.
  std::string_view operator[](std::size_t index);
  const std::vector<std::string_view>& Lines();

  // name=value lines: a non-empty value replaces the line of an equal name in
  // its place (spelled as now given) or appends one; an empty value deletes
  // that line. Lines are found through an index keyed by the name
  // comparison's sort key, so a section of n keys costs n lookups, not n².
  // A line appended may stay a view of lasting bytes; a replaced one is
  // always written anew.
  //
  // hint: the position (as Lines() would give it, were no line deleted
  // since the lines were last read) where the caller expects the line of an
  // equal name, or the end (the position a line appended now takes) where
  // it expects none; npos where it does not know. The hint only says where
  // to look first: the comparison decides whether that line's name is
  // equal, and where it is not, the name is looked up. A wrong hint costs
  // time, never a line. A line that a plain name (ASCII, no "=") with a
  // value appends under a hint at the end is looked up a few lines later,
  // in one batch with the lines after it, whose probes of the index are
  // fetched meanwhile; until then it stands where the hint put it, and
  // everything that reads the list or sets a line otherwise checks the
  // batch first. A batch that meets an equal line is set again line by
  // line. After a failure (std::bad_alloc) the list is only fit to be
  // dropped.
  //
  // foldedHash: where the caller has it, words::Hash<true> of name. Where
  // the name's key is its folded bytes (NameKeys::KeyIsFolded), that is its
  // key's hash, so such a name appended under a hint at the end is then not
  // folded or hashed again; its key is made only where a line's hash meets
  // it.
  void SetValue(std::string_view name, std::string_view value, TBytes bytes = TBytes::Passing,
                std::size_t hint = npos, std::optional<std::uint32_t> foldedHash = std::nullopt);

  // Room for this many lines, and for this many bytes of them in one block
  // when the caller knows; the name index, made at the first name lookup, is
  // sized for the lines too.
  void Reserve(std::size_t lines, std::size_t bytes = 0);

  // Gives back the name index's memory once no lookup is to follow; a later
  // lookup would make it again.
  void ReleaseIndex();

 private:
  // Room for bytes that never moves: the lines are views of it.
  char* room(std::size_t bytes);
  void addBlock(std::size_t bytes);
  // Writes name=value to new room; or, of lasting bytes that hold name, "="
  // and value one after the other, gives a view of them.
  std::string_view newLine(std::string_view name, std::string_view value,
                           TBytes bytes = TBytes::Passing);
  // Whether the bytes of line are the list's own, in one of its blocks.
  bool owns(std::string_view line) const;
  void replaceLine(std::size_t slot, std::string_view name, std::string_view value);
  bool deleted(std::size_t slot) const { return slot < deleted_.size() && deleted_[slot]; }
  void pack();
  // Appends name=value under a hint at the end, its name's key's hash
  // being hash, to be looked up with the batch.
  void appendPending(std::string_view name, std::string_view value, TBytes bytes,
                     std::uint32_t hash);
  // Looks up the names of the lines appended under a hint at the end.
  void checkPending();
  void buildIndex();
  void indexLine(std::size_t slot);
  // Indexes slot under the key that keys_ holds.
  void indexLineByKey(std::size_t slot);
  // Whether the name part of slot's line has the key that keys_ holds.
  bool hasKey(std::size_t slot);
  // Whether slot's line is the one a lookup of name, whose key keys_ holds,
  // would find.
  bool isLineOf(std::size_t slot, std::string_view name);
  std::string_view namePart(std::size_t slot) const;
  void forgetLine(std::size_t slot);

  // Every copied line's bytes, one after the other in blocks of growing
  // size, rather than a heap block each. A block is never moved or given
  // back before Clear, so a view of a line stays good while lines are
  // added, and growing never copies; a replaced line's old bytes stay
  // unused. A line of lasting bytes is not copied here.
  struct TBlock {
    std::unique_ptr<char[]> bytes;
    std::size_t size;
  };
  std::vector<TBlock> blocks_;
  char* free_ = nullptr;
  std::size_t freeBytes_ = 0;
  std::size_t blockBytes_ = 0;
  std::vector<std::string_view> lines_;
  // Deleted lines leave a hole until the lines are next read, so a deletion
  // never moves the lines behind it. A line past the end of deleted_ is not
  // deleted: the flags are made at the first deletion, not for every line.
  std::vector<bool> deleted_;
  std::size_t holes_ = 0;
  // Sort key of a line's name part -> its slot (first such line).
  inisections::NameIndex index_;
  bool indexed_ = false;
  // Set once two live lines share a name, which only Add or a name holding
  // "=" can cause; a deletion then has to look for the next such line.
  bool sharedNames_ = false;
  // The lines appended under a hint at the end, not yet looked up: the last
  // pending_ lines, with their names' lengths and their keys' hashes.
  static constexpr std::size_t kPendingLines = 16;
  std::size_t pending_ = 0;
  std::uint32_t pendingHashes_[kPendingLines] = {};
  std::size_t pendingNames_[kPendingLines] = {};
  // The key of the name being looked up, and of a line it is checked
  // against: buffers reused from name to name.
  inisections::NameKeys keys_;
  inisections::NameKeys other_;
};
