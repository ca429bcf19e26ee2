// The settings file and every other INI file of the program, as another program may leave it.
#include <string>

#include "FuzzSupport.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellumar;
    const std::string path = fuzz::WriteScratch("Vellumar.dat", fuzz::Bytes(data, size));
    IniFile ini(path);
    for (const std::string& section : ini.SectionNames()) {
        for (const auto& [key, value] : ini.SectionEntries(section)) {
            ini.ReadString(section, key, "");
            ini.ReadInteger(section, key, 0);
            ini.ReadBool(section, key, false);
        }
        ini.SectionList(section);
    }
    // A change rewrites the file from what was read: reading it back must find the change.
    ini.WriteString("Fuzz", "key", "value");
    fuzz::Check(IniFile(path).ReadString("Fuzz", "key", "") == "value", "a written key is lost");
    return 0;
}
