// The ten registry functions, each a short sequence over the layers below:
// name rules (names.h), handles and access (handles.h), the store
// (store.h). One lock serialises calls; each call is one transaction.
#include <windows.h>

#include <pthread.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "faults.h"
#include "handles.h"
#include "names.h"
#include "store.h"
#include "winreg_test.h"

namespace winreg {
namespace {

struct Registry {
  std::mutex mutex;
  std::unique_ptr<Store> store;  // made by the first call after start or reset
  HandleTable handles;
};

Registry& registry();

// A child of fork() must not go on with its parent's connection: SQLite's
// locks belong to the process that took them, so a child working on it
// would take none, and the parent, thinking itself the store's last user,
// could fold the log away under the child's writes. The connection is
// closed before each fork, and parent and child each open their own when
// they next need one. No call is under way then: the fork waits for it.
void close_before_fork() {
  Registry& r = registry();
  r.mutex.lock();
  if (r.store) r.store->close();
}

void after_fork() { registry().mutex.unlock(); }

Registry* make_registry() {
  // Closing the store at exit folds its log back into the file. The
  // registry itself is never destroyed: a call made later in the exit still
  // finds it, and opens the store again.
  std::atexit([] {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.store) r.store->close();
  });
  ::pthread_atfork(close_before_fork, after_fork, after_fork);
  return new Registry;
}

Registry& registry() {
  static Registry* instance = make_registry();
  return *instance;
}

// What every call starts with: the lock, the store, and the test seam's
// say on whether this call is to fail.
class Call {
 public:
  explicit Call(const char* function) : lock_(registry().mutex), registry_(registry()) {
    if (!registry_.store) {
      registry_.store = std::make_unique<Store>(locate_store());
      schedule_failures(std::getenv("WINREG_FAIL"));
    }
    injected_ = take_failure(function, injected_status_);
  }

  bool injected(LONG& status) const {
    status = injected_status_;
    return injected_;
  }
  Store& store() { return *registry_.store; }
  HandleTable& handles() { return registry_.handles; }

 private:
  std::lock_guard<std::mutex> lock_;
  Registry& registry_;
  bool injected_ = false;
  LONG injected_status_ = ERROR_SUCCESS;
};

// The call's one transaction of the store; one not committed is rolled
// back when it goes out of scope (the store rolls back nothing when none is
// open).
class Transaction {
 public:
  explicit Transaction(Store& store) : store_(store) {}
  ~Transaction() { store_.rollback(); }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  LONG begin_read() { return store_.begin_read(); }
  LONG begin_write() { return store_.begin_write(); }
  // A write transaction when `want_write` and the store may be written, a
  // read transaction otherwise; `writing` tells which it is.
  LONG begin_write_or_read(bool want_write, bool& writing) {
    LONG status = want_write ? begin_write() : ERROR_ACCESS_DENIED;
    writing = status == ERROR_SUCCESS;
    return status == ERROR_ACCESS_DENIED ? begin_read() : status;
  }
  LONG commit() { return store_.commit(); }

 private:
  Store& store_;
};

using Levels = std::vector<std::string_view>;

// Whether the handle's key is still there, in the call's transaction: it is
// gone when it was deleted, or when the store it was found in is.
LONG check_key(Store& store, const Handle& handle) {
  if (handle.tree != Tree::current_user || handle.key == kRootKey) return ERROR_SUCCESS;
  if (handle.store_epoch != store.epoch()) return ERROR_KEY_DELETED;
  bool exists = false;
  LONG status = store.key_exists(handle.key, exists);
  if (status != ERROR_SUCCESS) return status;
  return exists ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Follows `levels` down from the handle's key, in the call's transaction.
// Returns 0 with the last level's id in `key`, or ERROR_FILE_NOT_FOUND with
// `found` set to how many levels exist and `key` to the deepest of them. An
// empty tree holds nothing below its root.
LONG find_key(Store& store, const Handle& handle, const Levels& levels, std::int64_t& key, std::size_t& found) {
  found = 0;
  key = handle.key;
  LONG status = check_key(store, handle);
  if (status != ERROR_SUCCESS) return status;
  if (handle.tree == Tree::empty) return levels.empty() ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  for (; found < levels.size(); ++found) {
    std::int64_t child = 0;
    status = store.find_child(key, fold(levels[found]), child);
    if (status != ERROR_SUCCESS) return status;
    key = child;
  }
  return ERROR_SUCCESS;
}

LONG find_key(Store& store, const Handle& handle, const Levels& levels, std::int64_t& key) {
  std::size_t found = 0;
  return find_key(store, handle, levels, key, found);
}

// The most access a new handle in `tree` may have.
REGSAM most_access(const Store& store, Tree tree) {
  return tree == Tree::current_user && store.writable() ? REGSAM{KEY_ALL_ACCESS} : REGSAM{KEY_READ};
}

LONG new_handle(Call& call, Tree tree, std::int64_t key, REGSAM access, PHKEY result) {
  Handle handle;
  handle.tree = tree;
  handle.key = key;
  handle.access = access;
  handle.store_epoch = call.store().epoch();
  HKEY value = call.handles().add(handle);
  if (value == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  *result = value;
  return ERROR_SUCCESS;
}

LONG open_key(Call& call, HKEY parent, LPCSTR path, REGSAM desired, PHKEY result) {
  Handle* handle = call.handles().find(parent);
  if (handle == nullptr) return ERROR_INVALID_HANDLE;
  Levels levels;
  LONG status = split_path(path, levels);
  if (status != ERROR_SUCCESS) return status;

  Store& store = call.store();
  Transaction transaction(store);
  status = transaction.begin_read();
  if (status != ERROR_SUCCESS) return status;
  std::int64_t key = 0;
  status = find_key(store, *handle, levels, key);
  if (status != ERROR_SUCCESS) return status;
  REGSAM granted = 0;
  if (!grant(desired, most_access(store, handle->tree), granted)) return ERROR_ACCESS_DENIED;
  return new_handle(call, handle->tree, key, granted, result);
}

LONG create_key(Call& call, HKEY parent, LPCSTR path, PHKEY result) {
  Handle* handle = call.handles().find(parent);
  if (handle == nullptr) return ERROR_INVALID_HANDLE;
  Levels levels;
  LONG status = split_path(path, levels);
  if (status != ERROR_SUCCESS) return status;

  // A key that is there already is opened, also where nothing may be
  // written; creating nothing makes no store.
  bool may_create = !levels.empty() && handle->tree == Tree::current_user && (handle->access & KEY_CREATE_SUB_KEY);
  Store& store = call.store();
  Transaction transaction(store);
  bool writing = false;
  status = transaction.begin_write_or_read(may_create, writing);
  if (status != ERROR_SUCCESS) return status;
  std::int64_t key = 0;
  std::size_t found = 0;
  status = find_key(store, *handle, levels, key, found);
  if (status == ERROR_FILE_NOT_FOUND) {
    if (!writing) return ERROR_ACCESS_DENIED;
    for (status = ERROR_SUCCESS; found < levels.size() && status == ERROR_SUCCESS; ++found)
      status = store.add_child(key, levels[found], fold(levels[found]), key);
  }
  if (status != ERROR_SUCCESS) return status;
  REGSAM most = most_access(store, handle->tree);
  if (writing) status = transaction.commit();
  if (status != ERROR_SUCCESS) return status;
  return new_handle(call, handle->tree, key, most, result);
}

// The key that deleting `levels` below the handle's key would remove: 0 with
// its id, or the status that refuses it. A root, and a key with sub-keys,
// are never deleted.
LONG key_to_delete(Store& store, const Handle& handle, const Levels& levels, std::int64_t& key) {
  LONG status = find_key(store, handle, levels, key);
  if (status != ERROR_SUCCESS) return status;
  if (handle.tree == Tree::empty || key == kRootKey) return ERROR_ACCESS_DENIED;
  bool children = false;
  status = store.has_children(key, children);
  if (status != ERROR_SUCCESS) return status;
  return children ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

LONG delete_key(Call& call, const Handle& handle, const Levels& levels) {
  // Where nothing may be written, or nothing is stored yet, looking tells
  // a missing key (2) from one that may not be deleted (5), and makes no
  // store.
  Store& store = call.store();
  Transaction transaction(store);
  bool writing = false;
  LONG status = transaction.begin_write_or_read(handle.tree == Tree::current_user && store.has_file(), writing);
  if (status != ERROR_SUCCESS) return status;
  std::int64_t key = 0;
  status = key_to_delete(store, handle, levels, key);
  if (status != ERROR_SUCCESS) return status;
  if (!writing) return ERROR_ACCESS_DENIED;
  status = store.remove_key(key);
  if (status != ERROR_SUCCESS) return status;
  return transaction.commit();
}

// A call that hands back a key runs `body` after what all of them do first:
// the result is null until the call succeeds, also when the test seam
// fails it.
template <typename Body>
LONG key_call(const char* function, PHKEY result, Body body) {
  Call call(function);
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  LONG status = ERROR_SUCCESS;
  if (call.injected(status)) return status;
  return body(call);
}

}  // namespace
}  // namespace winreg

using namespace winreg;

LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult) {
  (void)ulOptions;
  return key_call("RegOpenKeyExA", phkResult,
                  [&](Call& call) { return open_key(call, hKey, lpSubKey, samDesired, phkResult); });
}

LONG WINAPI RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  return key_call("RegOpenKeyA", phkResult,
                  [&](Call& call) { return open_key(call, hKey, lpSubKey, MAXIMUM_ALLOWED, phkResult); });
}

LONG WINAPI RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  return key_call("RegCreateKeyA", phkResult,
                  [&](Call& call) { return create_key(call, hKey, lpSubKey, phkResult); });
}

LONG WINAPI RegCloseKey(HKEY hKey) {
  Call call("RegCloseKey");
  LONG status = ERROR_SUCCESS;
  if (call.injected(status)) return status;
  // The predefined roots are never opened: closing one changes nothing.
  if (is_predefined_root(hKey)) return ERROR_SUCCESS;
  return call.handles().remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  Call call("RegDeleteKeyA");
  LONG status = ERROR_SUCCESS;
  if (call.injected(status)) return status;
  Handle* handle = call.handles().find(hKey);
  if (handle == nullptr) return ERROR_INVALID_HANDLE;
  // As on current Windows, no name deletes nothing; "" names the key itself.
  if (lpSubKey == nullptr) return ERROR_INVALID_PARAMETER;
  Levels levels;
  status = split_path(lpSubKey, levels);
  if (status != ERROR_SUCCESS) return status;
  return delete_key(call, *handle, levels);
}

LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                             LPDWORD lpcbData) {
  Call call("RegQueryValueExA");
  LONG status = ERROR_SUCCESS;
  if (call.injected(status)) return status;
  Handle* handle = call.handles().find(hKey);
  if (handle == nullptr) return ERROR_INVALID_HANDLE;
  if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr)) return ERROR_INVALID_PARAMETER;
  if (!(handle->access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  std::string_view name = lpValueName == nullptr ? std::string_view{} : std::string_view{lpValueName};

  Store& store = call.store();
  Transaction transaction(store);
  status = transaction.begin_read();
  if (status != ERROR_SUCCESS) return status;
  status = check_key(store, *handle);
  if (status != ERROR_SUCCESS) return status;
  if (handle->tree == Tree::empty || name.size() > kMaxValueNameBytes) return ERROR_FILE_NOT_FOUND;
  DataSink data{lpData, lpData == nullptr ? 0 : std::size_t{*lpcbData}};
  status = store.find_value(handle->key, fold(name), data);
  if (status != ERROR_SUCCESS) return status;
  if (lpType != nullptr) *lpType = data.type;
  if (lpcbData != nullptr) *lpcbData = static_cast<DWORD>(data.size);
  return lpData != nullptr && !data.copied ? ERROR_MORE_DATA : ERROR_SUCCESS;
}

LONG WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                           DWORD cbData) {
  (void)Reserved;
  Call call("RegSetValueExA");
  LONG status = ERROR_SUCCESS;
  if (call.injected(status)) return status;
  Handle* handle = call.handles().find(hKey);
  if (handle == nullptr) return ERROR_INVALID_HANDLE;
  if (!(handle->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  std::string_view name = lpValueName == nullptr ? std::string_view{} : std::string_view{lpValueName};
  if (name.size() > kMaxValueNameBytes || cbData > kMaxDataBytes || (lpData == nullptr && cbData != 0))
    return ERROR_INVALID_PARAMETER;
  Store& store = call.store();
  if (handle->tree == Tree::empty) return ERROR_ACCESS_DENIED;

  Transaction transaction(store);
  status = transaction.begin_write();
  if (status != ERROR_SUCCESS) return status;
  status = check_key(store, *handle);
  if (status != ERROR_SUCCESS) return status;
  status = store.put_value(handle->key, name, fold(name), dwType, lpData, cbData);
  if (status != ERROR_SUCCESS) return status;
  return transaction.commit();
}

LONG WINAPI RegQueryValueA(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, PLONG lpcbData) {
  Call call("RegQueryValueA");
  LONG status = ERROR_SUCCESS;
  if (call.injected(status)) return status;
  Handle* handle = call.handles().find(hKey);
  if (handle == nullptr) return ERROR_INVALID_HANDLE;
  if (lpData != nullptr && lpcbData == nullptr) return ERROR_INVALID_PARAMETER;
  Levels levels;
  status = split_path(lpSubKey, levels);
  if (status != ERROR_SUCCESS) return status;
  // Reading through the handle itself needs its right to read values; a
  // sub-key is opened afresh for reading.
  if (levels.empty() && !(handle->access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;

  Store& store = call.store();
  Transaction transaction(store);
  status = transaction.begin_read();
  if (status != ERROR_SUCCESS) return status;
  std::int64_t key = 0;
  status = find_key(store, *handle, levels, key);
  if (status != ERROR_SUCCESS) return status;
  std::size_t capacity = lpcbData == nullptr || *lpcbData < 0 ? 0 : static_cast<std::size_t>(*lpcbData);
  DataSink data{reinterpret_cast<BYTE*>(lpData), lpData == nullptr ? 0 : capacity};
  status = handle->tree == Tree::empty ? ERROR_FILE_NOT_FOUND : store.find_value(key, {}, data);
  if (status == ERROR_FILE_NOT_FOUND) {
    // As on Windows, a key whose default value was never set reads as the
    // empty text, its terminating zero counted.
    data.size = 1;
    data.copied = lpData != nullptr && capacity >= 1;
    if (data.copied) lpData[0] = '\0';
    status = ERROR_SUCCESS;
  }
  if (status != ERROR_SUCCESS) return status;
  if (lpcbData != nullptr) *lpcbData = static_cast<LONG>(data.size);
  return lpData != nullptr && !data.copied ? ERROR_MORE_DATA : ERROR_SUCCESS;
}

LONG WINAPI RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
  Call call("RegEnumKeyA");
  LONG status = ERROR_SUCCESS;
  if (call.injected(status)) return status;
  Handle* handle = call.handles().find(hKey);
  if (handle == nullptr) return ERROR_INVALID_HANDLE;
  if (!(handle->access & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
  if (lpName == nullptr) return ERROR_INVALID_PARAMETER;

  Store& store = call.store();
  Transaction transaction(store);
  status = transaction.begin_read();
  if (status != ERROR_SUCCESS) return status;
  status = check_key(store, *handle);
  if (status != ERROR_SUCCESS) return status;
  if (handle->tree == Tree::empty) return ERROR_NO_MORE_ITEMS;
  NameSink name{lpName, cchName};
  status = store.child_at(handle->key, dwIndex, handle->sub_keys, name);
  if (status != ERROR_SUCCESS) return status;
  return name.copied ? ERROR_SUCCESS : ERROR_MORE_DATA;
}

LONG WINAPI RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                          LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  Call call("RegEnumValueA");
  LONG status = ERROR_SUCCESS;
  if (call.injected(status)) return status;
  Handle* handle = call.handles().find(hKey);
  if (handle == nullptr) return ERROR_INVALID_HANDLE;
  if (!(handle->access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  if (lpValueName == nullptr || lpcchValueName == nullptr || lpReserved != nullptr ||
      (lpData != nullptr && lpcbData == nullptr))
    return ERROR_INVALID_PARAMETER;

  Store& store = call.store();
  Transaction transaction(store);
  status = transaction.begin_read();
  if (status != ERROR_SUCCESS) return status;
  status = check_key(store, *handle);
  if (status != ERROR_SUCCESS) return status;
  if (handle->tree == Tree::empty) return ERROR_NO_MORE_ITEMS;
  NameSink name{lpValueName, *lpcchValueName};
  DataSink data{lpData, lpData == nullptr ? 0 : std::size_t{*lpcbData}};
  status = store.value_at(handle->key, dwIndex, handle->values, name, data);
  if (status != ERROR_SUCCESS) return status;
  if (!name.copied) return ERROR_MORE_DATA;
  *lpcchValueName = static_cast<DWORD>(name.length);
  if (lpType != nullptr) *lpType = data.type;
  if (lpcbData != nullptr) *lpcbData = static_cast<DWORD>(data.size);
  return lpData != nullptr && !data.copied ? ERROR_MORE_DATA : ERROR_SUCCESS;
}

#ifdef WINREG_TEST_SEAM

void winreg_test_reset(void) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.handles.clear();
  r.store.reset();
  forget_failures();
}

void winreg_test_fail_call(const char* function, unsigned nth, LONG status) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  schedule_failure(function, nth, status);
}

#endif
