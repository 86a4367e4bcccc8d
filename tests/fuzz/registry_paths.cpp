// Key paths and value names from outside: arbitrary bytes as sub-key paths
// and value names for the registry stand-in's open, create, delete, set,
// query and listing calls, each answer checked against the plain model of
// registry_model.h for the same status and the same contents.
//
// An input is a list of calls on a few handle slots. Slot 0 holds a key
// made afresh for the input, slot 1 the null handle, slot 2
// HKEY_LOCAL_MACHINE (an empty tree that may be read, never changed); the
// other slots start empty and take the handles that opens and creates give.
// When the input is done, every handle it opened is closed and its keys
// are deleted, so that each input starts from the same empty key.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "check.h"
#include "input.h"
#include "registry_model.h"
#include "support/temp_registry.h"

namespace {

using fuzz::Name;

constexpr const char* kBaseName = "T";
constexpr std::size_t kSlots = 8;
constexpr std::size_t kMaxCalls = 24;
constexpr std::size_t kLongestName = 16400;
constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC | WRITE_OWNER;

// What a slot holds, as the model sees it.
struct Slot {
  enum class Kind { invalid, user_key, empty_tree } kind = Kind::invalid;
  HKEY hkey = nullptr;  // also kept once closed, so a stale handle is tried
  int node = -1;        // the key, for user_key
  REGSAM access = 0;
  bool predefined = false;
};

std::string show(const Name& name) { return name ? fuzz::shown(name->substr(0, 80)) : std::string("NULL"); }

const char* pointer(const Name& name) { return name ? name->c_str() : nullptr; }

// Takes the bytes a name argument hands over: up to the first zero.
Name as_passed(Name name) {
  if (name) name->resize(std::strlen(name->c_str()));
  return name;
}

// Names and paths drawn from the input. A first byte below 0xE0 is the
// length of plain bytes that follow; 0xE0 is no name at all; 0xE1 to 0xEF
// take an earlier name of this input again, its letters' case flipped or
// not, with "\" and a further name after it or not; 0xF0 to 0xFE give a
// level of 250 to 264 bytes and 0xFF a name of 16382 to 16385 bytes,
// around the registry's limits.
class Names {
 public:
  explicit Names(fuzz::Input& input) : input_(input) {}

  Name next(int depth = 0) {
    const std::uint8_t code = input_.byte();
    std::string name;
    if (code < 0xE0) {
      name = input_.bytes(code);
    } else if (code == 0xE0) {
      return std::nullopt;
    } else if (code < 0xF0) {
      const std::uint8_t flags = input_.byte();
      if (!earlier_.empty()) name = earlier_[(code - 0xE1u) % earlier_.size()];
      if (flags & 1) {
        for (char& c : name) {
          if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
          else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        }
      }
      if ((flags & 2) && depth < 4) {
        const Name more = next(depth + 1);
        name += "\\" + more.value_or("");
      }
    } else {
      const char letter = static_cast<char>('a' + input_.byte() % 26);
      const std::size_t length = code == 0xFF ? 16382u + input_.byte() % 4u : 250u + (code - 0xF0u);
      name.assign(length, letter);
    }
    // Names made of earlier names could double each time; past the longest
    // value name there is nothing new to learn.
    if (name.size() > kLongestName) name.resize(kLongestName);
    if (earlier_.size() < 15) earlier_.push_back(name);
    return as_passed(name);
  }

 private:
  fuzz::Input& input_;
  std::vector<std::string> earlier_;
};

class Run {
 public:
  explicit Run(fuzz::Input& input) : input_(input), names_(input), model_(kBaseName) {}

  void start() {
    HKEY base = nullptr;
    const LONG status = RegCreateKeyA(HKEY_CURRENT_USER, kBaseName, &base);
    FUZZ_CHECK(status == ERROR_SUCCESS, "creating the input's key gave " << status);
    note_handle(base);
    slots_[0] = {Slot::Kind::user_key, base, 0, KEY_ALL_ACCESS, false};
    slots_[1] = {Slot::Kind::invalid, nullptr, -1, 0, false};
    slots_[2] = {Slot::Kind::empty_tree, HKEY_LOCAL_MACHINE, -1, KEY_READ, true};
    // The key starts empty: the previous input left nothing behind.
    char name[256];
    FUZZ_CHECK(RegEnumKeyA(base, 0, name, sizeof name) == ERROR_NO_MORE_ITEMS, "a sub-key was left behind");
    DWORD length = sizeof name;
    FUZZ_CHECK(RegEnumValueA(base, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_NO_MORE_ITEMS,
               "a value was left behind");
  }

  void calls() {
    for (std::size_t n = 0; n < kMaxCalls && !input_.empty(); ++n) {
      using Call = void (Run::*)();
      static constexpr Call kCalls[] = {&Run::open_ex,    &Run::open,  &Run::create,        &Run::remove,
                                        &Run::set,        &Run::query, &Run::query_default, &Run::enum_key,
                                        &Run::enum_value, &Run::close};
      (this->*kCalls[input_.byte() % std::size(kCalls)])();
    }
  }

  // Closes what the input opened and deletes its keys. Each key that is
  // left gets a handle of its own, opened below its parent's, parents
  // first (a key is always made after its parent, so in the order of
  // making); then each is deleted through its own handle, deepest first.
  void finish() {
    for (HKEY hkey : open_) {
      const LONG status = RegCloseKey(hkey);
      FUZZ_CHECK(status == ERROR_SUCCESS, "closing a handle at the end gave " << status);
    }
    std::vector<HKEY> own(model_.size(), nullptr);
    for (int id = 0; id < static_cast<int>(model_.size()); ++id) {
      if (!model_.node(id).alive) continue;
      const int parent = model_.parent(id);
      const HKEY above = parent < 0 ? HKEY_CURRENT_USER : own[static_cast<std::size_t>(parent)];
      const LONG status =
          RegOpenKeyExA(above, model_.node(id).name.c_str(), 0, KEY_ALL_ACCESS, &own[static_cast<std::size_t>(id)]);
      FUZZ_CHECK(status == ERROR_SUCCESS,
                 "opening " << fuzz::shown(model_.node(id).name.substr(0, 80)) << " at the end gave " << status);
    }
    for (int id = static_cast<int>(model_.size()) - 1; id >= 0; --id) {
      const HKEY hkey = own[static_cast<std::size_t>(id)];
      if (hkey == nullptr) continue;
      LONG status = RegDeleteKeyA(hkey, "");
      FUZZ_CHECK(status == ERROR_SUCCESS,
                 "deleting " << fuzz::shown(model_.node(id).name.substr(0, 80)) << " at the end gave " << status);
      status = RegCloseKey(hkey);
      FUZZ_CHECK(status == ERROR_SUCCESS, "closing a deleted key's handle gave " << status);
    }
  }

 private:
  Slot& slot() { return slots_[input_.byte() % kSlots]; }

  // The status the model gives before looking at the tree: the handle, and
  // whether the handle's key is still there.
  static bool known(const Slot& slot) { return slot.kind != Slot::Kind::invalid; }
  bool deleted(const Slot& slot) { return slot.kind == Slot::Kind::user_key && !model_.node(slot.node).alive; }

  // What a call that reads through the handle answers before it looks below
  // the key: an unknown handle, a missing right, a deleted key.
  LONG handle_status(const Slot& slot, REGSAM right) {
    if (!known(slot)) return ERROR_INVALID_HANDLE;
    if (!(slot.access & right)) return ERROR_ACCESS_DENIED;
    if (deleted(slot)) return ERROR_KEY_DELETED;
    return ERROR_SUCCESS;
  }

  void note_handle(HKEY hkey) {
    const auto value = reinterpret_cast<std::uintptr_t>(hkey);
    FUZZ_CHECK(hkey != nullptr && value < 0x80000000u, "handed out the handle " << value);
    FUZZ_CHECK(handed_out_.insert(value).second, "handed out the handle " << value << " twice");
    open_.insert(hkey);
  }

  // A new handle into `target`, as an open or create handed it out.
  void opened(Slot& target, LONG status, HKEY result, LONG expected, Slot made, const char* call, const Name& path) {
    FUZZ_CHECK(status == expected, call << "(" << show(path) << ") gave " << status << ", not " << expected);
    if (status != ERROR_SUCCESS) {
      FUZZ_CHECK(result == nullptr, call << " failed but left a handle");
      target = {Slot::Kind::invalid, nullptr, -1, 0, false};
      return;
    }
    note_handle(result);
    made.hkey = result;
    target = made;
  }

  // The answer an open gives by the rules, and the slot it makes.
  LONG expect_open(const Slot& from, const Name& path, REGSAM desired, Slot& made) {
    if (!known(from)) return ERROR_INVALID_HANDLE;
    std::vector<std::string> levels;
    if (const LONG status = fuzz::split(path, levels)) return status;
    if (deleted(from)) return ERROR_KEY_DELETED;
    const bool empty_tree = from.kind == Slot::Kind::empty_tree;
    made = from;
    made.predefined = false;
    if (empty_tree) {
      if (!levels.empty()) return ERROR_FILE_NOT_FOUND;
    } else {
      const std::optional<int> key = model_.walk(from.node, levels);
      if (!key) return ERROR_FILE_NOT_FOUND;
      made.node = *key;
    }
    const REGSAM most = empty_tree ? REGSAM{KEY_READ} : REGSAM{KEY_ALL_ACCESS};
    desired = with_generic_rights_mapped(desired);
    if (desired & MAXIMUM_ALLOWED) {
      made.access = most;
    } else {
      if (desired & kWriteRights & ~most) return ERROR_ACCESS_DENIED;
      made.access = desired;
    }
    return ERROR_SUCCESS;
  }

  // The generic rights stand for the key rights Windows maps them to.
  static REGSAM with_generic_rights_mapped(REGSAM desired) {
    REGSAM rights = desired & ~REGSAM{GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL};
    if (desired & GENERIC_READ) rights |= KEY_READ;
    if (desired & GENERIC_WRITE) rights |= KEY_WRITE;
    if (desired & GENERIC_EXECUTE) rights |= KEY_EXECUTE;
    if (desired & GENERIC_ALL) rights |= KEY_ALL_ACCESS;
    return rights;
  }

  REGSAM desired_access() {
    constexpr REGSAM kMasks[] = {0x3F,
                                 0x19,
                                 KEY_READ,
                                 KEY_WRITE,
                                 KEY_ALL_ACCESS,
                                 MAXIMUM_ALLOWED,
                                 KEY_QUERY_VALUE,
                                 KEY_SET_VALUE,
                                 KEY_CREATE_SUB_KEY,
                                 KEY_ENUMERATE_SUB_KEYS,
                                 GENERIC_READ,
                                 GENERIC_ALL,
                                 0};
    const std::uint8_t pick = input_.byte();
    return pick < std::size(kMasks) ? kMasks[pick] : input_.u32();
  }

  void open_ex() {
    Slot& from = slot();
    Slot& target = slot();
    const Name path = names_.next();
    const REGSAM desired = desired_access();
    Slot made;
    const LONG expected = expect_open(from, path, desired, made);
    HKEY result = reinterpret_cast<HKEY>(std::uintptr_t{0xBAD0});
    const LONG status = RegOpenKeyExA(from.hkey, pointer(path), 0, desired, &result);
    opened(target, status, result, expected, made, "RegOpenKeyExA", path);
  }

  void open() {
    Slot& from = slot();
    Slot& target = slot();
    const Name path = names_.next();
    Slot made;
    const LONG expected = expect_open(from, path, MAXIMUM_ALLOWED, made);
    HKEY result = reinterpret_cast<HKEY>(std::uintptr_t{0xBAD0});
    const LONG status = RegOpenKeyA(from.hkey, pointer(path), &result);
    opened(target, status, result, expected, made, "RegOpenKeyA", path);
  }

  void create() {
    Slot& from = slot();
    Slot& target = slot();
    const Name path = names_.next();
    Slot made = from;
    made.predefined = false;
    LONG expected = ERROR_SUCCESS;
    std::vector<std::string> levels;
    bool make = false;
    if (!known(from)) {
      expected = ERROR_INVALID_HANDLE;
    } else if (const LONG status = fuzz::split(path, levels)) {
      expected = status;
    } else if (deleted(from)) {
      expected = ERROR_KEY_DELETED;
    } else if (from.kind == Slot::Kind::empty_tree) {
      expected = levels.empty() ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
      made.access = KEY_READ;
    } else if (const std::optional<int> key = model_.walk(from.node, levels)) {
      made.node = *key;
      made.access = KEY_ALL_ACCESS;
    } else if (!(from.access & KEY_CREATE_SUB_KEY)) {
      expected = ERROR_ACCESS_DENIED;
    } else {
      make = true;
      made.access = KEY_ALL_ACCESS;
    }
    HKEY result = reinterpret_cast<HKEY>(std::uintptr_t{0xBAD0});
    const LONG status = RegCreateKeyA(from.hkey, pointer(path), &result);
    if (make && status == ERROR_SUCCESS) made.node = model_.create(from.node, levels);
    opened(target, status, result, expected, made, "RegCreateKeyA", path);
  }

  void remove() {
    const Slot& from = slot();
    const Name path = names_.next();
    LONG expected = ERROR_SUCCESS;
    std::vector<std::string> levels;
    std::optional<int> key;
    if (!known(from)) {
      expected = ERROR_INVALID_HANDLE;
    } else if (!path) {
      expected = ERROR_INVALID_PARAMETER;  // no name is not the key itself, unlike ""
    } else if (const LONG status = fuzz::split(path, levels)) {
      expected = status;
    } else if (deleted(from)) {
      expected = ERROR_KEY_DELETED;
    } else if (from.kind == Slot::Kind::empty_tree) {
      expected = levels.empty() ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    } else if (!(key = model_.walk(from.node, levels))) {
      expected = ERROR_FILE_NOT_FOUND;
    } else if (!model_.node(*key).children.empty()) {
      expected = ERROR_ACCESS_DENIED;
    }
    const LONG status = RegDeleteKeyA(from.hkey, pointer(path));
    FUZZ_CHECK(status == expected, "RegDeleteKeyA(" << show(path) << ") gave " << status << ", not " << expected);
    if (status == ERROR_SUCCESS) model_.remove(*key);
  }

  // Data of up to 255 bytes as given, or, with the first byte 0xFF, 1020
  // to 1275 bytes of a repeated pattern: beyond the buffers callers use.
  std::string data() {
    const std::uint8_t code = input_.byte();
    if (code != 0xFF) return input_.bytes(code);
    const std::size_t length = 1020u + input_.byte();
    const std::string pattern = input_.counted();
    std::string out(length, 'd');
    for (std::size_t i = 0; i < length && !pattern.empty(); ++i) out[i] = pattern[i % pattern.size()];
    return out;
  }

  void set() {
    const Slot& at = slot();
    const Name name = names_.next();
    const std::uint8_t type_code = input_.byte();
    const DWORD type = type_code < 0xF0 ? type_code % 12u : input_.u32();
    const std::string bytes = data();
    LONG expected = ERROR_SUCCESS;
    if (!known(at)) {
      expected = ERROR_INVALID_HANDLE;
    } else if (!(at.access & KEY_SET_VALUE)) {
      expected = ERROR_ACCESS_DENIED;
    } else if (name.value_or("").size() > 16383) {
      expected = ERROR_INVALID_PARAMETER;
    } else if (at.kind == Slot::Kind::empty_tree) {
      expected = ERROR_ACCESS_DENIED;
    } else if (deleted(at)) {
      expected = ERROR_KEY_DELETED;
    }
    const LONG status = RegSetValueExA(at.hkey, pointer(name), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                       static_cast<DWORD>(bytes.size()));
    FUZZ_CHECK(status == expected, "RegSetValueExA(" << show(name) << ") gave " << status << ", not " << expected);
    if (status == ERROR_SUCCESS) model_.set_value(at.node, name.value_or(""), type, bytes);
  }

  // A buffer of exactly the size a call is told, so that a write past it is
  // caught; or none at all.
  struct Buffer {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    bool present = false;
  };
  Buffer buffer() {
    const std::uint8_t code = input_.byte();
    Buffer out;
    out.present = code != 0xFF;
    out.size = code == 0xFE ? 1024 : code == 0xFD ? 2048 : code;
    if (out.present) out.bytes = std::make_unique<char[]>(out.size);
    return out;
  }

  void query() {
    const Slot& at = slot();
    const Name name = names_.next();
    Buffer into = buffer();
    const fuzz::ModelValue* value = nullptr;
    LONG expected = handle_status(at, KEY_QUERY_VALUE);
    if (expected != ERROR_SUCCESS) {
      // the handle answers before the key's contents are looked at
    } else if (at.kind == Slot::Kind::empty_tree || !(value = model_.find_value(at.node, name.value_or("")))) {
      expected = ERROR_FILE_NOT_FOUND;
    } else if (into.present && value->data.size() > into.size) {
      expected = ERROR_MORE_DATA;
    }
    DWORD type = 0xDEAD;
    auto size = static_cast<DWORD>(into.size);
    const LONG status =
        RegQueryValueExA(at.hkey, pointer(name), nullptr, &type, reinterpret_cast<BYTE*>(into.bytes.get()), &size);
    FUZZ_CHECK(status == expected, "RegQueryValueExA(" << show(name) << ") gave " << status << ", not " << expected);
    if (value == nullptr) return;
    FUZZ_CHECK(type == value->type, "RegQueryValueExA(" << show(name) << ") typed " << value->type << " as " << type);
    FUZZ_CHECK(size == value->data.size(),
               "RegQueryValueExA(" << show(name) << ") sized " << value->data.size() << " bytes as " << size);
    if (status == ERROR_SUCCESS && into.present) {
      FUZZ_CHECK(std::string(into.bytes.get(), size) == value->data,
                 "RegQueryValueExA(" << show(name) << ") read other data");
    }
  }

  void query_default() {
    const Slot& at = slot();
    const Name path = names_.next();
    Buffer into = buffer();
    LONG expected = ERROR_SUCCESS;
    std::vector<std::string> levels;
    std::string data;
    if (!known(at)) {
      expected = ERROR_INVALID_HANDLE;
    } else if (const LONG status = fuzz::split(path, levels)) {
      expected = status;
    } else if (levels.empty() && !(at.access & KEY_QUERY_VALUE)) {
      expected = ERROR_ACCESS_DENIED;
    } else if (deleted(at)) {
      expected = ERROR_KEY_DELETED;
    } else if (at.kind == Slot::Kind::empty_tree) {
      expected = levels.empty() ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
      data = std::string(1, '\0');
    } else if (const std::optional<int> key = model_.walk(at.node, levels)) {
      // A default value never set reads as the empty text with its zero.
      const fuzz::ModelValue* value = model_.find_value(*key, "");
      data = value ? value->data : std::string(1, '\0');
    } else {
      expected = ERROR_FILE_NOT_FOUND;
    }
    if (expected == ERROR_SUCCESS && into.present && data.size() > into.size) expected = ERROR_MORE_DATA;
    auto size = static_cast<LONG>(into.size);
    const LONG status = RegQueryValueA(at.hkey, pointer(path), into.bytes.get(), &size);
    FUZZ_CHECK(status == expected, "RegQueryValueA(" << show(path) << ") gave " << status << ", not " << expected);
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return;
    FUZZ_CHECK(size == static_cast<LONG>(data.size()),
               "RegQueryValueA(" << show(path) << ") sized " << data.size() << " bytes as " << size);
    if (status == ERROR_SUCCESS && into.present) {
      FUZZ_CHECK(std::string(into.bytes.get(), data.size()) == data,
                 "RegQueryValueA(" << show(path) << ") read other data");
    }
  }

  DWORD position() {
    const std::uint8_t code = input_.byte();
    return code == 0xFF ? 0xFFFFFFFFu : code == 0xFE ? 0x80000000u : code % 8u;
  }

  void enum_key() {
    const Slot& at = slot();
    const DWORD index = position();
    Buffer into = buffer();
    if (!into.present) into = {std::make_unique<char[]>(256), 256, true};
    std::string name;
    LONG expected = handle_status(at, KEY_ENUMERATE_SUB_KEYS);
    if (expected != ERROR_SUCCESS) {
      // the handle answers before the key's contents are looked at
    } else if (at.kind == Slot::Kind::empty_tree || index >= model_.node(at.node).children.size()) {
      expected = ERROR_NO_MORE_ITEMS;
    } else {
      auto child = model_.node(at.node).children.begin();
      std::advance(child, index);
      name = model_.node(child->second).name;
      if (name.size() >= into.size) expected = ERROR_MORE_DATA;
    }
    const LONG status = RegEnumKeyA(at.hkey, index, into.bytes.get(), static_cast<DWORD>(into.size));
    FUZZ_CHECK(status == expected, "RegEnumKeyA(" << index << ") gave " << status << ", not " << expected);
    if (status == ERROR_SUCCESS) {
      FUZZ_CHECK(
          std::strlen(into.bytes.get()) == name.size() && name == into.bytes.get(),
          "RegEnumKeyA(" << index << ") listed " << fuzz::shown(into.bytes.get()) << ", not " << fuzz::shown(name));
    }
  }

  void enum_value() {
    const Slot& at = slot();
    const DWORD index = position();
    Buffer name_into = buffer();
    if (!name_into.present) name_into = {std::make_unique<char[]>(16384), 16384, true};
    Buffer data_into = buffer();
    const fuzz::ModelValue* value = nullptr;
    LONG expected = handle_status(at, KEY_QUERY_VALUE);
    if (expected != ERROR_SUCCESS) {
      // the handle answers before the key's contents are looked at
    } else if (at.kind == Slot::Kind::empty_tree || index >= model_.node(at.node).values.size()) {
      expected = ERROR_NO_MORE_ITEMS;
    } else {
      value = &model_.node(at.node).values[index];
      if (value->name.size() >= name_into.size || (data_into.present && value->data.size() > data_into.size))
        expected = ERROR_MORE_DATA;
    }
    auto name_count = static_cast<DWORD>(name_into.size);
    DWORD type = 0xDEAD;
    auto data_count = static_cast<DWORD>(data_into.size);
    const LONG status = RegEnumValueA(at.hkey, index, name_into.bytes.get(), &name_count, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data_into.bytes.get()), &data_count);
    FUZZ_CHECK(status == expected, "RegEnumValueA(" << index << ") gave " << status << ", not " << expected);
    if (value == nullptr || value->name.size() >= name_into.size) return;
    FUZZ_CHECK(name_count == value->name.size() && std::string(name_into.bytes.get(), name_count) == value->name &&
                   name_into.bytes[name_count] == '\0',
               "RegEnumValueA(" << index << ") listed another name than " << fuzz::shown(value->name));
    FUZZ_CHECK(type == value->type && data_count == value->data.size(),
               "RegEnumValueA(" << index << ") gave type " << type << " and size " << data_count << " for "
                                << value->type << " and " << value->data.size());
    if (status == ERROR_SUCCESS && data_into.present) {
      FUZZ_CHECK(std::string(data_into.bytes.get(), data_count) == value->data,
                 "RegEnumValueA(" << index << ") read other data");
    }
  }

  void close() {
    Slot& at = slot();
    const LONG expected = known(at) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    const LONG status = RegCloseKey(at.hkey);
    FUZZ_CHECK(status == expected, "RegCloseKey gave " << status << ", not " << expected);
    if (status != ERROR_SUCCESS || at.predefined) return;
    open_.erase(at.hkey);
    // The stale value stays in the slot: from now on it must answer 6.
    const HKEY stale = at.hkey;
    for (Slot& other : slots_) {
      if (other.hkey == stale) other = {Slot::Kind::invalid, stale, -1, 0, false};
    }
  }

  fuzz::Input& input_;
  Names names_;
  fuzz::Model model_;
  Slot slots_[kSlots];
  std::set<HKEY> open_;
  std::set<std::uintptr_t> handed_out_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static test_support::TempRegistry store;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  Run run(input);
  run.start();
  run.calls();
  run.finish();
  return 0;
}
