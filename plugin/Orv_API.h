// The binding to the host: made once per load, on the first call that gets
// through, and never read by the library afterwards.
#pragma once

#include <cstdint>

#include "plugin/Orv_Header.h"

class TObject {};

// The kit's host accessor; built once per load from the binding and kept
// until unload.
class TOrvVariable : public TObject {
 public:
  explicit TOrvVariable(THostContext context);

  std::uint8_t FHostByte;
  const char* FText;
  std::uint32_t FHostWord;
  std::uint32_t FSpare;
};

// Binds on the first call of a load; later calls change nothing and do not
// read the record. A null record binds nothing, so the next call tries
// again. Safe to call from several threads at once: the binding is made
// exactly once.
void BindHost(const THostContext* context);

#if defined(INISECTIONS_TEST_BUILD)
// The test build's view of the binding as it stands, and its way back to
// the state of a fresh load; the shipped library has neither.
const THostContext& HostBinding();
const TOrvVariable* HostAccessor();
void ResetHostBindingForTesting();
#endif
