// How a profile source hands over a whole listing in one step: the merge
// (functions/) receives the names and values one by one, so that none of
// them is copied on the way. The views point into the source's text.
#pragma once

#include <cstddef>
#include <cstdint>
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
  // A first of its name, with the hash words::Hash<true> gives the name
  // (its bytes with the ASCII capitals made small): the source made it to
  // tell first names from repeats, and the merge keys a plain name by it.
  virtual void VisitFirst(std::string_view name, std::string_view value, std::uint32_t) {
    Visit(name, value, true);
  }
  // A listed key whose name an earlier key of the section has, up to the
  // case of ASCII letters: the first of those was visited as the number-th
  // first of its name (counted from 0). Its value is that key's too.
  virtual void VisitRepeat(std::string_view name, std::string_view value, std::size_t) {
    Visit(name, value, false);
  }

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
