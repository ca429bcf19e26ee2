// TmpFiles.dat: the register of extracted archive members.
#include "FuzzSupport.h"
#include "browser/TempRegister.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellumar;
    const std::string path = fuzz::WriteScratch("TmpFiles.dat", fuzz::Bytes(data, size));
    TempRegister first;
    first.Load(path);
    // An empty result from Save means the register was written.
    fuzz::Check(first.Save(path).empty(), "the register cannot be saved");
    TempRegister second;
    second.Load(path);
    // Lines are matched by index below, so the two sizes must agree first.
    fuzz::Check(second.Size() == first.Size(), "saving the register loses lines");
    for (std::size_t i = 0; i < first.Size(); ++i) {
        const TempRegister::Line& before = first.Lines()[i];
        const TempRegister::Line& after = second.Lines()[i];
        // The key, value and identity of each line must all come back unchanged.
        fuzz::Check(before.key == after.key && before.value == after.value &&
                        before.identity == after.identity,
                    "a saved line reads back otherwise");
    }
    // Any stale key in the reloaded register would mean that saving turned fresh lines into old
    // ones.
    fuzz::Check(second.TakeStaleKeys().empty(), "a saved line reads back as an old one");
    return 0;
}
