// TmpFiles.dat: the register of extracted archive members.
#include "FuzzSupport.h"
#include "browser/TempRegister.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellumar;
    const std::string path = fuzz::WriteScratch("TmpFiles.dat", fuzz::Bytes(data, size));
    TempRegister first;
    first.Load(path);
    fuzz::Check(first.Save(path).empty(), "the register cannot be saved");
    TempRegister second;
    second.Load(path);
    fuzz::Check(second.Size() == first.Size(), "saving the register loses lines");
    return 0;
}
