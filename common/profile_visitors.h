// How a profile source hands over a whole listing in one step: the merge
// (functions/) receives the names and values one by one, so that none of
// them is copied on the way. The views point into the source's text.
#pragma once

#include <cstddef>
#include <string_view>

namespace inisections::profile {

// Receives a section's names and values, in the order the key-name request
// lists the names.
class PairVisitor {
 public:
  // About this many pairs follow, of about this many bytes of names and
  // values in all: room to make, not a promise. No more pairs follow unless
  // lines end in lone CRs, and no more bytes unless a repeated name takes a
  // longer value.
  virtual void Expect(std::size_t count, std::size_t bytes) = 0;
  // firstOfName: no key before this one in the section has its name up to
  // the case of ASCII letters. False where that is not known.
  virtual void Visit(std::string_view name, std::string_view value, bool firstOfName) = 0;

 protected:
  ~PairVisitor() = default;
};

// Receives the section names one by one.
class NameVisitor {
 public:
  // Exactly this many names follow, of this many bytes in all.
  virtual void Expect(std::size_t count, std::size_t bytes) = 0;
  virtual void Visit(std::string_view name) = 0;

 protected:
  ~NameVisitor() = default;
};

}  // namespace inisections::profile
