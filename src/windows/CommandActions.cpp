/*
 * Wraps each command tag of a CommandTable in one QAction owned by this object, made on the first
 * Action call and cached in actions_; triggering any action emits triggered with its tag, and Sync
 * copies the table's current states and captions onto the actions made so far.
 */
#include "windows/CommandActions.h"

#include <QAction>

namespace vellumar {

CommandActions::CommandActions(CommandTable& table, QObject* parent)
    : QObject(parent), table_(table) {}

QAction* CommandActions::Action(int tag) {
    auto found = actions_.find(tag);
    if (found != actions_.end()) {
        return found->second;
    }
    // Spec throws std::out_of_range for an unknown tag before any action is created, so nothing is
    // cached for it.
    const CommandSpec& spec = table_.Spec(tag);
    auto* action = new QAction(QString::fromStdString(spec.caption), this);
    // An empty hint falls back to the caption for the tool tip.
    action->setToolTip(QString::fromStdString(spec.hint.empty() ? spec.caption : spec.hint));
    action->setCheckable(spec.checkable);
    connect(action, &QAction::triggered, this, [this, tag] { emit triggered(tag); });
    actions_.emplace(tag, action);
    return action;
}

void CommandActions::Sync() {
    for (auto& [tag, action] : actions_) {
        const CommandState& state = table_.State(tag);
        action->setEnabled(state.enabled);
        action->setChecked(state.checked);
        action->setVisible(state.visible);
        action->setText(QString::fromStdString(table_.Caption(tag)));
    }
}

}  // namespace vellumar
