/*
 * Checks the plug-in layer end to end. Every plug-in named in the build's list must load with its
 * entry points, and Converters must report exactly those as loaded. A recording converter built
 * for the tests then shows which buffer sizes ConvertFile asks for and what result each failure
 * gives. It also shows which leftover settings files constructing a Converters removes. The
 * fixture's Converters loads the recording module, and Asks reads the requests that module kept
 * since its last CreateConverter.
 */
#include "browser/Converters.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "browser/ConverterApi.h"

namespace vellumar {
namespace {

using testing::TempDir;

// Splits the comma-separated build list into names; an empty list yields no names, which the
// loading test rejects with its ASSERT.
std::vector<std::string> BuiltPlugins() {
    std::vector<std::string> names;
    std::stringstream list(VELLUMAR_BUILT_PLUGINS);
    for (std::string name; std::getline(list, name, ',');) {
        names.push_back(name);
    }
    return names;
}

TEST(PluginLoadTest, EveryBuiltPluginLoadsWithItsExports) {
    const std::vector<std::string> rarExports = {
        "RAROpenArchive",        "RARCloseArchive",     "RARReadHeader", "RARProcessFile",
        "RARSetProcessDataProc", "RARSetChangeVolProc", "RARSetPassword"};
    const std::vector<std::string> converterExports = {"CreateConverter", "ReadConverter",
                                                       "CloseConverter"};
    const std::vector<std::string> names = BuiltPlugins();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = std::string(VELLUMAR_PLUGIN_DIR) + "/" + name + ".so";
        // RTLD_NOW resolves every symbol at load, so a plug-in with an unresolved dependency fails
        // here rather than at its first call.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        // The archive plug-in vmrrar must export the RAR entry points; every other built plug-in
        // is checked for the three converter entry points.
        for (const std::string& symbol : name == "vmrrar" ? rarExports : converterExports) {
            EXPECT_NE(dlsym(module, symbol.c_str()), nullptr) << symbol;
        }
        dlclose(module);
    }
    Converters converters(VELLUMAR_PLUGIN_DIR);
    for (const auto& known : KnownConverters()) {
        // stem() strips the folder and the extension, so a known converter must count as loaded
        // exactly when its bare file name is in the build list.
        const std::string name = std::filesystem::path(known.fileName).stem().string();
        const bool built = std::find(names.begin(), names.end(), name) != names.end();
        EXPECT_EQ(converters.IsLoaded(known.typeCode), built) << known.typeCode;
    }
}

class ConverterCallTest : public ::testing::Test {
protected:
    std::vector<std::uint32_t> Asks(std::uintptr_t& recordSize, std::uintptr_t& wanted) {
        const std::string path = std::string(VELLUMAR_RECORDING_CONVERTER_DIR) + "/vmrdoc.so";
        // RTLD_NOLOAD hands back the module the fixture's Converters already loaded instead of a
        // fresh copy, whose recorded requests would be empty; null means it is not loaded.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(module, nullptr);
        if (module == nullptr) {
            return {};
        }
        using Recorded = const std::uint32_t* (*)(std::size_t*, std::uintptr_t*, std::uintptr_t*);
        auto recorded = reinterpret_cast<Recorded>(dlsym(module, "RecordedAsks"));
        std::size_t count = 0;
        const std::uint32_t* asks = recorded(&count, &recordSize, &wanted);
        // The requests are copied before dlclose because the pointer points into the module's own
        // vector; dlclose drops only the reference this dlopen took.
        std::vector<std::uint32_t> result(asks, asks + count);
        dlclose(module);
        return result;
    }

    TempDir dir;
    Converters converters{VELLUMAR_RECORDING_CONVERTER_DIR};
};

// The plug-in learns beforehand how much text a preview wants, so that it converts no more.
TEST_F(ConverterCallTest, PreviewAsksOnceAndFullReadGoesInBufferSteps) {
    std::string document(150000, 'x');
    // Every seventh byte becomes a letter, so a chunk copied to the wrong place changes the text.
    for (std::size_t i = 0; i < document.size(); i += 7) {
        document[i] = static_cast<char>('a' + i % 26);
    }
    const auto path = dir.Write("book.doc", document).string();
    std::string text;
    std::uintptr_t recordSize = 0;
    std::uintptr_t wanted = 0;

    EXPECT_EQ(converters.ConvertFile(path, "DOC", 4096, text), 4096);
    EXPECT_EQ(text, document.substr(0, 4096));
    EXPECT_EQ(Asks(recordSize, wanted), (std::vector<std::uint32_t>{4096}));
    EXPECT_EQ(recordSize, sizeof(ConverterStream));
    EXPECT_EQ(wanted, 4096u);

    // With limit 0 the whole file is read in 65536-byte steps: 150000 bytes take three reads
    // (65536, 65536, 18928) and a fourth that gets nothing and ends the reading.
    EXPECT_EQ(converters.ConvertFile(path, "DOC", 0, text), 150000);
    EXPECT_EQ(text, document);
    EXPECT_EQ(Asks(recordSize, wanted), (std::vector<std::uint32_t>{65536, 65536, 65536, 65536}));
    EXPECT_EQ(wanted, 0u);
}

TEST_F(ConverterCallTest, ResultsForMissingPluginsUnopenableFilesAndUnknownCodes) {
    const auto path = dir.Write("book.doc", "some words").string();
    const auto refused = dir.Write("refused.doc", "refuse this").string();
    std::filesystem::create_directories(dir.Path() / "folder.doc");
    std::string text;
    struct Case {
        const char* what;
        std::string path;
        const char* code;
        std::int64_t expected;
    };
    // Failures before the plug-in runs give their kConverter codes; a refusal by CreateConverter,
    // an unserved code or a code differing only in case give 0.
    const Case cases[] = {
        {"converted", path, "DOC", 10},
        {"no plug-in for the type", path, "PDF", kConverterNotLoaded},
        {"missing file", (dir.Path() / "gone.doc").string(), "DOC", kConverterCannotOpen},
        {"a folder", (dir.Path() / "folder.doc").string(), "DOC", kConverterCannotOpen},
        {"the plug-in refuses the document", refused, "DOC", 0},
        {"a code no plug-in serves", path, "TXT", 0},
        {"codes compare exactly", path, "doc", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(converters.ConvertFile(c.path, c.code, 0, text), c.expected);
    }
}

TEST_F(ConverterCallTest, LeftoverSettingsFilesOfThePluginsAreDeleted) {
    for (const char* name : {"vmrdoc.ini", "vmrppt.ini", "vmrxls.ini", "keep.ini"}) {
        dir.Write(name, "x");
    }
    { Converters local(dir.Path().string()); }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "vmrdoc.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "vmrxls.ini"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "keep.ini"));
}

}  // namespace
}  // namespace vellumar
