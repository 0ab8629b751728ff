// The block behind a PendingHandle: one counted reference to a shared
// cancellation flag. The library makes none itself (it has no asynchronous
// operations); boltffi_pending_cancel and boltffi_pending_free act on blocks
// that a host-side runtime made with this layout.
#pragma once

#include <atomic>
#include <memory>

#include "kavro.h"

struct BoltffiPending {
  std::shared_ptr<std::atomic<bool>> cancelled;
};
