#pragma once

#include <string>

namespace vellumar {

/// The folder `name` private to this user: "$XDG_RUNTIME_DIR/<name>" when that variable is set,
/// else "<temp>/<name>-<uid>", where <temp> is `$TMPDIR` or "/tmp". Nothing is created.
std::string UserRuntimeFolder(const std::string& name);

/// Makes `folder` (whose parent must exist) a folder only this user can enter: it is created
/// with mode 0700 when missing; one that exists must be a real folder, not a link, owned by this
/// user, and loses every access of others. Returns an empty text on success, else why the folder
/// must not be used (it may be another user's, who could then read or plant files in it).
std::string MakePrivateFolder(const std::string& folder);

}  // namespace vellumar
