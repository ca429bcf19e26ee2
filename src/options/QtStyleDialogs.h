#pragma once

#include <QColor>

#include "options/OptionsHost.h"

class QWidget;

namespace vellumar {

/// The font and colour choosers of Qt, modal over `parent`.
class QtStyleDialogs final : public IStyleDialogs {
public:
    explicit QtStyleDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    /// The window the choosers open over; set once that window exists.
    void SetParent(QWidget* parent) { parent_ = parent; }

    std::optional<FontRecord> ChooseFont(const FontRecord& start) override;
    std::optional<std::int32_t> ChooseColor(std::int32_t start) override;

private:
    QWidget* parent_;
};

/// A stored colour (red in the lowest byte) as Qt's, and back.
QColor ToQColor(std::int32_t color);
std::int32_t FromQColor(const QColor& color);

}  // namespace vellumar
