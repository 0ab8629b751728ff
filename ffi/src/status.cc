// The last-error slot: one message per thread, freed with the thread.
//
// The message lives in malloc'd memory so that boltffi_last_error_message can
// hand it to the host without a copy and boltffi_free_string can free it
// like any other string. The slot itself is trivially destructible (so it
// stays usable while the thread is ending); a separate thread-local reaper
// frees the message at thread end and marks the slot gone, after which
// messages are dropped rather than leaked.
#include "status.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace kavro::ffi {
namespace {

// Stored when even the copy of a message cannot be allocated. cap 0: the
// host never frees it.
constexpr std::string_view kOutOfMemory = "out of memory";

struct Slot {
  unsigned char* ptr = nullptr;  // nullptr: no message
  std::size_t len = 0;
  std::size_t cap = 0;  // 0: static text, not to be freed
};

constinit thread_local Slot t_slot{};
constinit thread_local bool t_slot_gone = false;

void free_slot() noexcept {
  if (t_slot.cap != 0) std::free(t_slot.ptr);
  t_slot = Slot{};
}

struct Reaper {
  ~Reaper() {
    free_slot();
    t_slot_gone = true;
  }
};

// Registers the end-of-thread release on the slot's first use.
void arm_reaper() noexcept {
  thread_local Reaper reaper;
  (void)reaper;
}

void store(Slot slot) noexcept {
  if (t_slot_gone) {
    if (slot.cap != 0) std::free(slot.ptr);
    return;
  }
  arm_reaper();
  free_slot();
  t_slot = slot;
}

Slot static_text(std::string_view text) {
  return Slot{reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), 0};
}

// The parts joined, then " (buf_len={buf_len})".
void store_with_len(std::initializer_list<std::string_view> parts, std::size_t buf_len) noexcept {
  try {
    std::string text;
    for (std::string_view part : parts) text.append(part);
    text.append(" (buf_len=").append(std::to_string(buf_len)).append(")");
    set_last_error(text);
  } catch (...) {
    store(static_text(kOutOfMemory));
  }
}

}  // namespace

void set_last_error(std::string_view message) noexcept {
  // One byte at least, so that an empty message still owns an allocation.
  auto* ptr = static_cast<unsigned char*>(std::malloc(message.empty() ? 1 : message.size()));
  if (ptr == nullptr) {
    store(static_text(kOutOfMemory));
    return;
  }
  if (!message.empty()) std::memcpy(ptr, message.data(), message.size());
  store(Slot{ptr, message.size(), message.empty() ? 1 : message.size()});
}

void set_last_error_len(std::string_view name, std::string_view message,
                        std::size_t buf_len) noexcept {
  store_with_len({name, ": ", message}, buf_len);
}

void set_last_error_display(std::string_view name, std::string_view message, std::string_view error,
                            std::size_t buf_len) noexcept {
  store_with_len({name, ": ", message, ": ", error}, buf_len);
}

FfiString take_last_error() noexcept {
  if (t_slot_gone || t_slot.ptr == nullptr) {
    return FfiString{reinterpret_cast<std::uint8_t*>(std::uintptr_t{1}), 0, 0};
  }
  const Slot slot = t_slot;
  t_slot = Slot{};  // ownership moves to the host
  return FfiString{slot.ptr, slot.len, slot.cap};
}

void clear_last_error() noexcept {
  if (!t_slot_gone) free_slot();
}

}  // namespace kavro::ffi
