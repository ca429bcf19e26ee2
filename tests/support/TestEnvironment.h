#pragma once

namespace vellumar::testing {

/// Pins what tests must not inherit from the machine: a headless Qt platform, a UTF-8 C
/// locale, a private runtime folder, and the code page 936 unless the test run asks otherwise.
void PrepareTestEnvironment();

}  // namespace vellumar::testing
