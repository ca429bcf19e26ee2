#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace vellumar {

/// Where the Trash lies. The defaults read the environment at each delete.
struct TrashPlaces {
    /// The home Trash folder; empty: HomeTrashFolder() at the time of the delete.
    std::string homeTrash;
    /// The device of the home Trash; unset: the device it lies on. Entries of every other
    /// device go to their own volume's Trash.
    std::optional<dev_t> homeDevice;
    /// The top folder of the volume holding a folder; unset: VolumeTop().
    std::function<std::string(const std::string& folder)> volumeTop;
};

/// Moves entries into the freedesktop Trash by their bytes, whatever their names hold: the
/// home Trash for entries of its volume, else the volume's own `.Trash/$uid` or `.Trash-$uid`.
/// An info file is claimed first under a free name (created exclusively, so two deletes of one
/// name never share it), filled in one rename so it is never seen half-written, and only then
/// is the entry renamed beside it. Nothing is ever deleted: when no Trash can take the entry,
/// it stays where it is.
class ByteNameTrash {
public:
    explicit ByteNameTrash(TrashPlaces places = {});
    void SetPlaces(TrashPlaces places) { places_ = std::move(places); }

    /// Empty text when `path` is in the Trash; otherwise why not, and `path` is untouched.
    std::string MoveToTrash(const std::string& path) const;

private:
    /// A Trash folder (with `files` and `info`) and the `Path=` the entry gets in it.
    struct Place {
        std::string trash;
        std::string recordedPath;
    };

    /// Where the entry `original` (links of its folder resolved) on device `device` goes;
    /// empty text, or why no Trash can take it.
    std::string ChooseTrash(const std::string& original, dev_t device, Place& place) const;
    static std::string VolumeTrash(const std::string& top);
    static std::string Put(const std::string& path, const std::string& name, const Place& place);

    TrashPlaces places_;
};

}  // namespace vellumar
