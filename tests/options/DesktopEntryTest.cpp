/*
 * Tests ExecLine and the three entry builders. LauncherArguments parses an Exec value back into
 * arguments; each case must come back as exactly the program path and "%f", so the quoting
 * round-trips for spaces, shell characters, escapes, percent signs and non-ASCII names. The entry
 * tests only search for Name, Exec, Icon, MimeType, NoDisplay and action lines in the returned
 * text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "options/DesktopEntry.h"

namespace vellumar {
namespace {

/// Reads an Exec value back the way a launcher does: the string escapes first, then the
/// quoting; nullopt for anything a launcher would refuse.
std::optional<std::vector<std::string>> LauncherArguments(const std::string& exec) {
    // First pass: string escapes. For example, Exec "/opt/a\\$b/vellumar" becomes
    // "/opt/a\$b/vellumar" here.
    std::string value;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        if (exec[i] != '\\') {
            value += exec[i];
            continue;
        }
        // A backslash as the last character has nothing to escape and is refused.
        if (++i == exec.size()) {
            return std::nullopt;
        }
        const char escaped = exec[i];
        // Any escaped character other than n, t or r stands for itself, so a doubled backslash
        // becomes one.
        value += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
    }
    std::vector<std::string> arguments;
    std::size_t i = 0;
    while (i < value.size()) {
        // Runs of spaces separate arguments and never produce an empty one.
        if (value[i] == ' ') {
            ++i;
            continue;
        }
        std::string argument;
        if (value[i] == '"') {
            for (++i; i < value.size() && value[i] != '"'; ++i) {
                // Inside quotes only ", `, $ and a backslash may follow a backslash; the second
                // pass turns "/opt/a\$b/vellumar" into /opt/a$b/vellumar.
                if (value[i] == '\\') {
                    const char next = i + 1 < value.size() ? value[i + 1] : '\0';
                    if (next != '"' && next != '`' && next != '$' && next != '\\') {
                        return std::nullopt;
                    }
                    ++i;
                } else if (value[i] == '`' || value[i] == '$') {
                    return std::nullopt;  // must have been escaped
                }
                argument += value[i];
            }
            // Reaching the end without a closing quote refuses the whole line.
            if (i == value.size()) {
                return std::nullopt;
            }
            ++i;
        } else {
            // An unquoted word ends at the next space and gets no backslash handling in this pass.
            while (i < value.size() && value[i] != ' ') {
                argument += value[i++];
            }
        }
        // Only "%%" collapses to "%"; other codes such as %f are kept as written, which is why the
        // second argument compares equal to "%f".
        std::string expanded;
        for (std::size_t k = 0; k < argument.size(); ++k) {
            if (argument[k] == '%' && k + 1 < argument.size() && argument[k + 1] == '%') {
                expanded += '%';
                ++k;
            } else {
                expanded += argument[k];
            }
        }
        arguments.push_back(expanded);
    }
    return arguments;
}

TEST(DesktopEntryTest, ExecLinesQuoteThePathAsTheDesktopEntryRulesSay) {
    struct Case {
        std::string path;
        std::string exec;
    };
    // The path is always quoted. Shell punctuation, apostrophes and non-ASCII text pass through
    // unchanged, a percent sign doubles, and a tab is written as the two characters backslash and
    // t. $, `, " and backslash get a quoting backslash, which is then itself escaped at string
    // level.
    const Case cases[] = {
        {"/usr/bin/vellumar", R"("/usr/bin/vellumar" %f)"},
        {"/opt/My Books/vellumar", R"("/opt/My Books/vellumar" %f)"},
        {"/opt/a$b/vellumar", R"("/opt/a\\$b/vellumar" %f)"},
        {"/opt/say \"hi\"/vellumar", R"("/opt/say \\"hi\\"/vellumar" %f)"},
        {"/opt/back\\slash/vellumar", R"("/opt/back\\\\slash/vellumar" %f)"},
        {"/opt/100%/vellumar", R"("/opt/100%%/vellumar" %f)"},
        {"/opt/`id`/vellumar", R"("/opt/\\`id\\`/vellumar" %f)"},
        {"/opt/it's;(a)|<b>&~*?#/vellumar", R"("/opt/it's;(a)|<b>&~*?#/vellumar" %f)"},
        {"/opt/tab\there/vellumar", R"("/opt/tab\there/vellumar" %f)"},
        {"/opt/软件/vellumar", R"("/opt/软件/vellumar" %f)"},
    };
    for (const Case& c : cases) {
        const std::string exec = ExecLine(c.path);
        EXPECT_EQ(exec, c.exec) << c.path;
        const auto arguments = LauncherArguments(exec);
        ASSERT_TRUE(arguments.has_value()) << exec;
        EXPECT_EQ(*arguments, (std::vector<std::string>{c.path, "%f"})) << exec;
    }
}

// The same program path, with its space, must appear quoted in every Exec line while the Icon path
// stays unquoted.
TEST(DesktopEntryTest, EntriesCarryTheirCommandTypesAndIcon) {
    const EntryTarget target{"/opt/My Books/vellumar", "/opt/My Books/icon.png"};
    const std::string launcher = LauncherEntry(target);
    EXPECT_NE(launcher.find("\nName=Vellumar\n"), std::string::npos);
    EXPECT_NE(launcher.find("\nExec=\"/opt/My Books/vellumar\" %f\n"), std::string::npos);
    EXPECT_NE(launcher.find("\nIcon=/opt/My Books/icon.png\n"), std::string::npos);

    const std::string openWith = OpenWithEntry(target, {"text/html", "text/plain"});
    EXPECT_NE(openWith.find("\nName=Read with Vellumar\n"), std::string::npos);
    EXPECT_NE(openWith.find("\nMimeType=text/html;text/plain;\n"), std::string::npos);
    EXPECT_NE(openWith.find("\nNoDisplay=true\n"), std::string::npos);

    const std::string service = ServiceMenuEntry(target, {"inode/directory"});
    EXPECT_NE(service.find("\nMimeType=inode/directory;\n"), std::string::npos);
    EXPECT_NE(service.find("[Desktop Action ReadWithVellumar]\nName=Read with Vellumar\n"),
              std::string::npos);
    EXPECT_NE(service.find("\nExec=\"/opt/My Books/vellumar\" %f\n"), std::string::npos);
}

}  // namespace
}  // namespace vellumar
