// A RAR archive through the RAR plug-in, as the archive browser uses it: listing, then the
// extraction of every entry, which must stay inside the temporary folder.
#include <string>

#include "FuzzSupport.h"
#include "browser/RTdunRar.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vellumar::fuzz::PinPlugin("vmrrar.so");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellumar;
    const std::string rar = fuzz::WriteScratch("a.rar", fuzz::Bytes(data, size));
    const std::string box = fuzz::FreshScratchFolder("box");
    TdRar reader;
    reader.Path2UnrarDll = fuzz::ProgramFolder();
    reader.NameofUnrarDll = "vmrrar.so";
    reader.Archivefilename = rar;
    reader.TargetDirectory = fuzz::FreshScratchFolder("box/LsFile");
    reader.OnReqPassword = [](TdRar&, const TRARHeaderData&, std::string& password) {
        password = "secret";
    };
    reader.List();
    for (int i = 0; i < reader.EntryCount(); ++i) {
        reader.EntryName(i);
        reader.EntryPath(i);
        DosTimeToTime(static_cast<unsigned>(reader.EntryTime(i)));
    }
    reader.Extract();
    fuzz::Check(fuzz::FolderHoldsOnly(box, {"LsFile"}), "an entry is written outside");
    return 0;
}
