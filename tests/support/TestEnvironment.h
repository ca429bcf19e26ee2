#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vellumar::testing {

/// Sets an environment variable (or unsets it, for a null value) for the life of the object,
/// then gives it back its old value (or unsets it).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

/// Pins what tests must not inherit from the machine: a headless Qt platform, a UTF-8 C
/// locale, a private runtime folder, and the code page 936 unless the test run asks otherwise.
void PrepareTestEnvironment();

}  // namespace vellumar::testing
