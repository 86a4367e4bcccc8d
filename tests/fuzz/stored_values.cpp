// Registry data from outside: any type, any bytes, any size up to past the
// call layer's 1024-byte buffers, stored under a value of a key another
// program could have filled, then read back through TReg32 (Get by each
// kind of default, GetBinary) and the call layer (REGQUERYVALUEEX,
// REGENUMVALUE). Data of up to 1024 bytes reads back as stored; more gives
// ERROR_MORE_DATA and the answers of a failed read. Names from outside go
// through REGENUMKEY and REGENUMVALUE the same way.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "check.h"
#include "classes/reg32.h"
#include "input.h"
#include "runtime/arguments.h"
#include "runtime/date.h"
#include "runtime/functions.h"
#include "runtime/value.h"
#include "support/temp_registry.h"
#include "winapi/registry.h"

namespace {

using runtime::ref;
using runtime::Value;

constexpr std::int64_t kCurrentUser = 0x80000001;
constexpr const char* kKeyPath = "Fuzz\\Values";
constexpr std::size_t kBuffer = 1024;
constexpr std::int32_t kMoreData = 234;

std::shared_ptr<TReg32> key_object;
HKEY values_key = nullptr;

// The first four bytes, least significant first; missing ones count as 0.
std::int32_t first_four(const std::string& bytes) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < bytes.size() && i < 4; ++i)
    bits |= std::uint32_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return static_cast<std::int32_t>(bits);
}

std::string without_zeros(const std::string& bytes) {
  std::string out;
  for (char byte : bytes)
    if (byte != '\0') out += byte;
  return out;
}

std::string up_to_zero(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

// The 32-bit form of a number: the integer part, 0 outside the signed
// 64-bit range, then its low 32 bits.
std::int32_t expected_form(const Value& number) {
  if (number.is_integer()) return static_cast<std::int32_t>(static_cast<std::uint32_t>(number.integer()));
  const double whole = std::trunc(number.floating());
  if (!(whole >= -0x1p63 && whole < 0x1p63)) return 0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(whole)));
}

std::string four_bytes(std::int32_t number) {
  const auto bits = static_cast<std::uint32_t>(number);
  std::string out(4, '\0');
  for (std::size_t i = 0; i < 4; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

DWORD type_from(std::uint8_t selector) {
  constexpr DWORD kOdd[] = {0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0x10001, 0x101, 0x100, 0xDEADBEEF};
  return selector < 0xF8 ? DWORD{selector} % 12 : kOdd[selector - 0xF8];
}

// What was stored, as the checks expect it back.
struct Stored {
  DWORD type;
  std::string data;
};

void check_reads(const Value& name_arg, const Stored& stored) {
  const std::string& data = stored.data;
  const bool fits = data.size() <= kBuffer;
  const std::string shown = fuzz::shown(data.substr(0, 64)) + " (" + std::to_string(data.size()) + " bytes, type " +
                            std::to_string(stored.type) + ")";

  // The call layer's read, with a variable in every place.
  Value type_arg = "unchanged";
  Value data_out = "unchanged";
  Value size_out = "unchanged";
  const Value status = REGQUERYVALUEEX({key_object->nHandle, name_arg, ref(type_arg), ref(data_out), ref(size_out)});
  FUZZ_CHECK(status == (fits ? 0 : kMoreData), "REGQUERYVALUEEX gave " << status << " for " << shown);
  FUZZ_CHECK(size_out == static_cast<std::int64_t>(data.size()),
             "REGQUERYVALUEEX sized " << shown << " as " << size_out);
  if (fits) {
    FUZZ_CHECK(data_out == data, "REGQUERYVALUEEX read " << shown << " as " << data_out);
    FUZZ_CHECK(type_arg == static_cast<std::int32_t>(stored.type),
               "REGQUERYVALUEEX typed " << shown << " as " << type_arg);
  } else {
    FUZZ_CHECK(data_out == "unchanged", "REGQUERYVALUEEX stored " << data_out << " after 234 for " << shown);
  }

  const Value binary = key_object->GetBinary(name_arg);
  FUZZ_CHECK(key_object->nError == (fits ? 0 : kMoreData),
             "GetBinary left nError " << key_object->nError << " for " << shown);
  if (fits) {
    FUZZ_CHECK(binary == data, "GetBinary read " << shown << " as " << binary);
  } else {
    FUZZ_CHECK(binary.is_nil(), "GetBinary gave " << binary << " for " << shown);
  }

  const std::string text = fits ? without_zeros(data) : std::string();
  for (const Value& default_value : {Value(), Value("default")}) {
    const Value got = key_object->Get(name_arg, default_value);
    FUZZ_CHECK(got == text, "Get(" << default_value << ") read " << shown << " as " << got);
    FUZZ_CHECK(key_object->nError == (fits ? 0 : kMoreData),
               "Get left nError " << key_object->nError << " for " << shown);
  }

  const Value number = key_object->Get(name_arg, -2.9);
  FUZZ_CHECK(number.is_number() && number.number() == (fits ? first_four(data) : -2),
             "Get(-2.9) read " << shown << " as " << number);
  FUZZ_CHECK(key_object->nError == (fits ? 0 : kMoreData),
             "Get(-2.9) left nError " << key_object->nError << " for " << shown);

  const Value date = key_object->Get(name_arg, runtime::Date());
  FUZZ_CHECK(date == runtime::CTOD(text), "Get(date) read " << shown << " as " << date);
  const Value logical = key_object->Get(name_arg, false);
  const bool is_true = text.size() == 3 && text[0] == '.' && (text[1] == 'T' || text[1] == 't') && text[2] == '.';
  FUZZ_CHECK(logical == is_true, "Get(.F.) read " << shown << " as " << logical);

  // The enumeration lists the value under the name it was first written
  // with; "Value" is only ever written so, the default value as "".
  const std::string name = name_arg.is_text() ? name_arg.text() : std::string();
  bool listed = false;
  for (std::int64_t position = 0; position < 8 && !listed; ++position) {
    Value listed_name;
    Value listed_data;
    const Value found = REGENUMVALUE({key_object->nHandle, position, ref(listed_name), ref(listed_data)});
    if (found == 259) break;
    if (!listed_name.is_text() || runtime::UPPER(listed_name) != runtime::UPPER(name)) continue;
    listed = true;
    FUZZ_CHECK(found == (fits ? 0 : kMoreData), "REGENUMVALUE gave " << found << " for " << shown);
    if (!fits) {
      FUZZ_CHECK(listed_data.is_nil() || (listed_data.is_text() && listed_data.text().size() <= kBuffer) ||
                     listed_data.is_integer(),
                 "REGENUMVALUE gave " << listed_data << " after 234 for " << shown);
    } else if (stored.type == REG_SZ) {
      FUZZ_CHECK(listed_data == up_to_zero(data), "REGENUMVALUE read " << shown << " as " << listed_data);
    } else if (stored.type == REG_DWORD) {
      FUZZ_CHECK(listed_data == first_four(data), "REGENUMVALUE read " << shown << " as " << listed_data);
    } else {
      FUZZ_CHECK(listed_data.is_nil(), "REGENUMVALUE stored " << listed_data << " for " << shown);
    }
  }
  FUZZ_CHECK(listed, "REGENUMVALUE did not list " << fuzz::shown(name));
}

// Names from outside as the enumeration wrappers list them: a sub-key named
// by the data (a level holds up to 255 bytes, which REGENUMKEY's buffer of
// 256 fits) and a value in it named by the data (REGENUMVALUE's name buffer
// fits 1023 bytes and its terminating zero). The sub-key is deleted after.
void check_listed_names(const std::string& data) {
  std::string name = data.substr(0, data.find('\0'));
  std::replace(name.begin(), name.end(), '\\', '/');  // a "\" would make two levels
  const std::string level = name.empty() ? std::string("k") : name.substr(0, 255);

  HKEY sub_key = nullptr;
  LONG status = RegCreateKeyA(values_key, level.c_str(), &sub_key);
  FUZZ_CHECK(status == ERROR_SUCCESS, "RegCreateKeyA(" << fuzz::shown(level) << ") gave " << status);
  Value listed_name;
  Value found = REGENUMKEY({key_object->nHandle, 0, ref(listed_name)});
  FUZZ_CHECK(found == 0 && listed_name == level,
             "REGENUMKEY gave " << found << " and " << listed_name << " for " << fuzz::shown(level));
  found = REGENUMKEY({key_object->nHandle, 1, ref(listed_name)});
  FUZZ_CHECK(found == 259, "REGENUMKEY gave " << found << " past the only sub-key");

  status = RegSetValueExA(sub_key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size()));
  FUZZ_CHECK(status == ERROR_SUCCESS, "RegSetValueExA under a name of " << name.size() << " bytes gave " << status);
  const Value sub_handle = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(sub_key));
  Value listed_data;
  found = REGENUMVALUE({sub_handle, 0, ref(listed_name), ref(listed_data)});
  const bool fits = name.size() <= 1023 && data.size() <= kBuffer;
  FUZZ_CHECK(found == (fits ? 0 : kMoreData), "REGENUMVALUE gave " << found << " for a name of " << name.size()
                                                                   << " bytes and " << data.size() << " of data");
  if (fits) FUZZ_CHECK(listed_name == name, "REGENUMVALUE listed " << listed_name << " for " << fuzz::shown(name));

  status = RegCloseKey(sub_key);
  FUZZ_CHECK(status == ERROR_SUCCESS, "RegCloseKey gave " << status);
  status = RegDeleteKeyA(values_key, level.c_str());
  FUZZ_CHECK(status == ERROR_SUCCESS, "RegDeleteKeyA(" << fuzz::shown(level) << ") gave " << status);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static test_support::TempRegistry store;
  if (RegCreateKeyA(HKEY_CURRENT_USER, kKeyPath, &values_key) != ERROR_SUCCESS) fuzz::fail("cannot create the key");
  key_object = TReg32::new_instance()->New(kCurrentUser, kKeyPath);
  if (key_object->nError != 0) fuzz::fail("cannot open the key");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz::Input input(bytes, size);
  const std::uint8_t selector = input.byte();
  const DWORD type = type_from(input.byte());
  const std::uint8_t stretch = input.byte();
  std::string data = input.rest();
  if (stretch & 0x80) {
    // Around the call layer's buffer size: 1016 to 1143 bytes.
    const std::size_t length = 1016 + (stretch & 0x7Fu);
    std::string stretched(length, '\0');
    for (std::size_t i = 0; i < length && !data.empty(); ++i) stretched[i] = data[i % data.size()];
    data = stretched;
  }

  if (selector & 0x40) {
    check_listed_names(data);
    return 0;
  }

  // The default value is named "", or by no name at all.
  const std::string name = (selector & 1) ? "Value" : "";
  const Value name_arg = (selector & 3) == 2 ? Value() : Value(name);

  Stored stored{type, data};
  switch ((selector >> 2) & 3) {
    case 0:
    case 1: {
      const LONG status = RegSetValueExA(values_key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                         static_cast<DWORD>(data.size()));
      FUZZ_CHECK(status == ERROR_SUCCESS, "RegSetValueExA gave " << status);
      break;
    }
    case 2: {
      // A text through Set, under the type given or REG_SZ.
      const Value type_arg = (selector & 0x10) ? Value(std::int64_t{type}) : Value();
      key_object->Set(name_arg, data, type_arg);
      FUZZ_CHECK(key_object->nError == 0, "Set of a text left nError " << key_object->nError);
      stored.type = type_arg.is_nil() ? REG_SZ : type;
      break;
    }
    default: {
      // A number through Set: its four bytes, under the type given or REG_DWORD.
      fuzz::Input number_input(bytes + (size < 3 ? size : 3), size < 3 ? 0 : size - 3);
      const std::uint64_t bits = number_input.u64();
      double floating = 0;
      static_assert(sizeof floating == sizeof bits);
      std::memcpy(&floating, &bits, sizeof bits);
      const Value number_value = (selector & 0x20) ? Value(floating) : Value(static_cast<std::int64_t>(bits));
      const Value type_arg = (selector & 0x10) ? Value(std::int64_t{type}) : Value();
      key_object->Set(name_arg, number_value, type_arg);
      FUZZ_CHECK(key_object->nError == 0, "Set of a number left nError " << key_object->nError);
      stored = {type_arg.is_nil() ? DWORD{REG_DWORD} : type, four_bytes(expected_form(number_value))};
      break;
    }
  }
  check_reads(name_arg, stored);
  return 0;
}
