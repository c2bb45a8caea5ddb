#include "plugin/Orv_API.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

namespace {

THostContext binding{};
// The accessor lives in the library's own storage: it stays until unload
// without a heap block that a host which loads and unloads the library
// many times would lose on every cycle.
alignas(TOrvVariable) unsigned char accessorStorage[sizeof(TOrvVariable)];
TOrvVariable* accessor = nullptr;
std::atomic<bool> bound{false};
std::mutex bindingMutex;

}  // namespace

TOrvVariable::TOrvVariable(THostContext context)
    : FHostByte(context.HostByte), FText(""), FHostWord(context.HostWord), FSpare(0) {}

void BindHost(const THostContext* context) {
  if (bound.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(bindingMutex);
  if (bound.load(std::memory_order_relaxed)) return;
  // Nothing to copy from a null record; stay unbound so that a later call
  // with a real one binds.
  if (context == nullptr) return;
  // Only the first nine bytes of the host's record are promised readable.
  THostContext copy{};
  const auto* record = reinterpret_cast<const unsigned char*>(context);
  std::memcpy(&copy.HostWord, record + offsetof(THostContext, HostWord), sizeof copy.HostWord);
  std::memcpy(&copy.HostByte, record + offsetof(THostContext, HostByte), sizeof copy.HostByte);
  binding = copy;
  accessor = new (accessorStorage) TOrvVariable(binding);
  bound.store(true, std::memory_order_release);
}

#if defined(INISECTIONS_TEST_BUILD)
const THostContext& HostBinding() { return binding; }

const TOrvVariable* HostAccessor() { return accessor; }

void ResetHostBindingForTesting() {
  std::lock_guard<std::mutex> lock(bindingMutex);
  accessor = nullptr;
  binding = THostContext{};
  bound.store(false, std::memory_order_release);
}
#endif
