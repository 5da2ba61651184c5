// KERNEL32: the per-thread last error and the module handle; and the
// bookkeeping every exported function does on entry (call counts, test
// replacements, injected failures), and the handle allocator.

#include "Internal.h"

#include <deque>

namespace ZYR::platform::detail {

namespace {

thread_local DWORD tLastError = ERROR_SUCCESS;

struct Injection {
  unsigned remaining = 0;
  DWORD code = 0;
};

struct CallTables {
  std::mutex mutex;
  std::unordered_map<std::string, CallSite*> sites;
  std::unordered_map<std::string, Injection> injections;
  std::unordered_map<std::string, void*> replacements;
};

CallTables& callTables() {
  static CallTables* t = new CallTables;  // lives to the end of the process, past static destructors
  return *t;
}

struct HandleAllocator {
  std::mutex mutex;
  uintptr_t next = 0x10000;
  std::deque<uintptr_t> freed;
  std::set<uintptr_t> live;
  bool reuse = false;
};

HandleAllocator& handles() {
  static HandleAllocator* a = new HandleAllocator;
  return *a;
}

// Whether a test replaced a function or injected a failure.
std::atomic<bool> gArranged{false};

// Call with the call tables locked.
void* replacementOf(CallTables& t, std::string const& name) {
  auto r = t.replacements.find(name);
  return r == t.replacements.end() ? nullptr : r->second;
}

// Takes one injected failure of the function: null when none is left. Call
// with the call tables locked.
Injection const* takeOne(CallTables& t, std::string const& name) {
  auto i = t.injections.find(name);
  if (i == t.injections.end() || i->second.remaining == 0) return nullptr;
  --i->second.remaining;
  return &i->second;
}

}  // namespace

void setError(DWORD code) { tLastError = code; }

std::atomic<bool> gSeamsInUse{false};

void useSeams() {
  if (seamsInUse()) return;
  gSeamsInUse.store(true, std::memory_order_release);
  gGL11Path.store(GL11_ARMED, std::memory_order_release);
}

CallSite::CallSite(char const* function) : name(function) {
  CallTables& t = callTables();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.sites[name] = this;
}

namespace {

unsigned slotSum(CounterSlot const* slots) {
  unsigned sum = 0;
  for (CounterSlot const* s = slots; s != nullptr; s = s->next) sum += s->calls.load(std::memory_order_relaxed);
  return sum;
}

thread_local bool tCountersGivenBack = false;

// Gives the counters taken on this thread back when it ends; their calls stay
// counted.
struct TakenCounters {
  std::vector<ThreadCounter*> counters;
  ~TakenCounters() {
    CallTables& t = callTables();
    std::lock_guard<std::mutex> lock(t.mutex);
    for (ThreadCounter* c : counters) {
      c->slot->inUse = false;
      c->slot = nullptr;
    }
    tCountersGivenBack = true;
  }
};

}  // namespace

// The counters of threads are never cleared (only their threads write them):
// a reset notes their sum instead, and the difference counts modulo 2^32, as
// the counters themselves do.
unsigned CallSite::calls() const { return count.load() + (slotSum(slots) - slotsAtReset); }

void CallSite::resetCount() {
  count.store(0);
  slotsAtReset = slotSum(slots);
}

void ThreadCounter::take(CallSite& site) {
  {
    CallTables& t = callTables();
    std::lock_guard<std::mutex> lock(t.mutex);
    CounterSlot* free = site.slots;
    while (free != nullptr && free->inUse) free = free->next;
    if (free == nullptr) {
      free = new CounterSlot;
      free->next = site.slots;
      site.slots = free;
    }
    free->inUse = true;
    slot = free;
  }
  // A call from a thread-local destructor that runs after the counters went
  // back keeps its new counter for good.
  if (tCountersGivenBack) return;
  thread_local TakenCounters taken;
  taken.counters.push_back(this);
}

Call::Call(CallSite& site, Counting counting) {
  if (counting == COUNTS && seamsInUse()) site.count.fetch_add(1, std::memory_order_relaxed);
  if (!gArranged.load(std::memory_order_acquire)) return;
  CallTables& t = callTables();
  std::lock_guard<std::mutex> lock(t.mutex);
  std::string const name(site.name);
  replacement_ = replacementOf(t, name);
  if (Injection const* i = takeOne(t, name)) {
    injected_ = true;
    code_ = i->code;
  }
}

bool Call::failed() const {
  if (!injected_) return false;
  setError(code_);
  return true;
}

void* globalReplacement(std::string const& name) {
  CallTables& t = callTables();
  std::lock_guard<std::mutex> lock(t.mutex);
  return replacementOf(t, name);
}

unsigned countedCalls(std::string const& name) {
  CallTables& t = callTables();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto s = t.sites.find(name);
  return s == t.sites.end() ? 0 : s->second->calls();
}

void resetCounts() {
  CallTables& t = callTables();
  std::lock_guard<std::mutex> lock(t.mutex);
  for (auto& s : t.sites) s.second->resetCount();
}

void setInjection(std::string const& name, unsigned count, DWORD code) {
  CallTables& t = callTables();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.injections[name] = Injection{count, code};
  gArranged.store(true, std::memory_order_release);
}

// Takes one injected failure of a function that does not go through Call (the
// OpenGL exports).
bool takeInjection(std::string const& name) {
  if (!gArranged.load(std::memory_order_acquire)) return false;
  CallTables& t = callTables();
  std::lock_guard<std::mutex> lock(t.mutex);
  return takeOne(t, name) != nullptr;
}

void setGlobalReplacement(std::string const& name, void* function) {
  CallTables& t = callTables();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (function) {
    t.replacements[name] = function;
    gArranged.store(true, std::memory_order_release);
  } else {
    t.replacements.erase(name);
  }
}

void resetCalls() {
  CallTables& t = callTables();
  std::lock_guard<std::mutex> lock(t.mutex);
  for (auto& s : t.sites) s.second->resetCount();
  t.injections.clear();
  t.replacements.clear();
  gArranged.store(false, std::memory_order_release);
}

uintptr_t newHandle() {
  HandleAllocator& a = handles();
  std::lock_guard<std::mutex> lock(a.mutex);
  uintptr_t v;
  if (a.reuse && !a.freed.empty()) {
    v = a.freed.back();
    a.freed.pop_back();
  } else {
    v = a.next;
    a.next += 0x10;
  }
  a.live.insert(v);
  return v;
}

void freeHandle(uintptr_t value) {
  HandleAllocator& a = handles();
  std::lock_guard<std::mutex> lock(a.mutex);
  if (a.live.erase(value)) a.freed.push_back(value);
}

void setHandleReuse(bool enable) {
  HandleAllocator& a = handles();
  std::lock_guard<std::mutex> lock(a.mutex);
  a.reuse = enable;
}

}  // namespace ZYR::platform::detail

using namespace ZYR::platform::detail;

extern "C" {

DWORD WINAPI GetLastError(void) { return tLastError; }

void WINAPI SetLastError(DWORD dwErrCode) { tLastError = dwErrCode; }

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  ZYR_ENTRY(GetModuleHandleA, nullptr, lpModuleName);
  // Only the process's own module is known; its handle is a fixed value, as the
  // image base of an executable is.
  if (lpModuleName != nullptr) return failWith(ERROR_MOD_NOT_FOUND, nullptr);
  return toHandle<HMODULE>(0x400000);
}

}  // extern "C"
