// A ZIP archive as the file list reads it: its directory, member names, and the extraction of
// every member, which must stay inside the temporary folder.
#include <string>

#include "FuzzSupport.h"
#include "browser/SafeExtract.h"
#include "browser/ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellumar;
    const std::string zip = fuzz::WriteScratch("a.zip", fuzz::Bytes(data, size));
    const std::string box = fuzz::FreshScratchFolder("box");
    const std::string dest = fuzz::FreshScratchFolder("box/LsFile");
    ZipReader reader;
    reader.OnBadPassword = [](const ZipEntry&, std::string& password) { password = "secret"; };
    reader.SetZipName(zip);
    reader.SetDestDir(dest);
    if (!reader.ReadZip().empty()) {
        return 0;
    }
    for (int i = 0; i < reader.Count(); ++i) {
        const ZipEntry& entry = reader.Entry(i);
        DecodeStoredName(entry.rawName);
        if (IsSafeMemberName(entry.PathName + entry.FileName)) {
            reader.Select(i);
        }
    }
    reader.UnZipSelected();
    fuzz::Check(fuzz::FolderHoldsOnly(box, {"LsFile"}), "a member is written outside");
    return 0;
}
