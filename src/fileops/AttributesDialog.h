#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace vellumar {

/// The four boxes of the attributes dialog. On this system only read-only (the owner's write
/// bit) can be changed; hidden shows whether the name begins with "."; archive and system have
/// no meaning here and stay clear.
struct AttributeBoxes {
    bool readOnly = false;
    bool archive = false;
    bool hidden = false;
    bool system = false;
};

/// The boxes as the file at `path` sets them; nothing when it cannot be read.
std::optional<AttributeBoxes> ReadAttributeBoxes(const std::string& path);
/// Sets or clears the owner's write bit of `path` from `boxes`; empty text on success.
std::string ApplyAttributeBoxes(const std::string& path, const AttributeBoxes& before,
                                const AttributeBoxes& after);

/// Shows the dialog for the entry `name`; the boxes chosen, or nothing when cancelled.
using AttributesRunner =
    std::function<std::optional<AttributeBoxes>(const QString& name, const AttributeBoxes&)>;

/// The modal "Set Attributes" dialog; only the read-only box can be changed.
std::optional<AttributeBoxes> RunAttributesDialog(QWidget* parent, const QString& name,
                                                  const AttributeBoxes& boxes);

}  // namespace vellumar
