#pragma once

namespace fuzz {

// A property a target holds for every input. A broken one aborts with its text, which the fuzzer
// reports as a finding with the input saved, and which fails the replaying test.
void require(bool holds, const char* property);

}  // namespace fuzz
