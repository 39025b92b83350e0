// The plain reference integration, shared with the tests that hold the
// program's integration to it.
#pragma once

#include "support/plain_integration.h"

namespace setout::bench {

using test::PlainIntegrate;
using test::PlainPointOnElement;

}  // namespace setout::bench
