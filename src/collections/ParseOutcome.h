#pragma once

namespace vellumar {

/// How the text of one of the collection files was read.
enum class ParseOutcome {
    /// The text held no line: the tree or list stays as designed.
    NoLines,
    /// Every line was read as written: writing it back gives the same lines.
    Clean,
    /// Some line could not be read as written (a damaged field took its default, a line was
    /// placed at another level, a text was converted): the file is worth keeping as it was
    /// before it is rewritten.
    Repaired,
};

}  // namespace vellumar
