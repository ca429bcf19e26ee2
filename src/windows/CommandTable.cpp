/*
 * Holds a window's command specs in their given order plus one mutable state per tag; the
 * constructor makes a default state for every tag, and both lookups throw std::out_of_range for a
 * tag not in the table.
 */
#include "windows/CommandTable.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace vellumar {

CommandTable::CommandTable(std::vector<CommandSpec> specs) : specs_(std::move(specs)) {
    // A tag repeated in the specs gets a single shared state, and Spec returns its first spec.
    for (const CommandSpec& spec : specs_) {
        states_.try_emplace(spec.tag);
    }
}

const CommandSpec& CommandTable::Spec(int tag) const {
    for (const CommandSpec& spec : specs_) {
        if (spec.tag == tag) {
            return spec;
        }
    }
    throw std::out_of_range("no command with tag " + std::to_string(tag));
}

const CommandState& CommandTable::State(int tag) const {
    auto found = states_.find(tag);
    if (found == states_.end()) {
        throw std::out_of_range("no command with tag " + std::to_string(tag));
    }
    return found->second;
}

const std::string& CommandTable::Caption(int tag) const {
    const CommandState& state = State(tag);
    return state.caption.empty() ? Spec(tag).caption : state.caption;
}

CommandState& CommandTable::Mutable(int tag) {
    // Goes through the const lookup so an unknown tag throws the same way here.
    return const_cast<CommandState&>(std::as_const(*this).State(tag));
}

}  // namespace vellumar
