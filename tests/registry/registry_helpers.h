// The registry tests' short names for the shared direct registry calls.
#pragma once

#include "support/registry_access.h"

namespace registry_test {

using test_support::bytes;
using test_support::create;
using test_support::get;
using test_support::open;
using test_support::open_status;
using test_support::Read;
using test_support::set;
using test_support::through_32_bits;

}  // namespace registry_test
