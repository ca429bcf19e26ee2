#pragma once

#include <QObject>
#include <map>

#include "windows/CommandTable.h"

class QAction;

namespace vellumar {

/// The Qt side of a command table: one action per tag, shared by the menu, the tool bar and
/// the pop-ups, all firing `triggered(tag)` into the window's one handler.
class CommandActions : public QObject {
    Q_OBJECT
public:
    CommandActions(CommandTable& table, QObject* parent);

    /// The action of `tag`, made on first use; the tag must be in the table.
    QAction* Action(int tag);
    /// Copies every state of the table onto its action.
    void Sync();
    CommandTable& Table() { return table_; }

signals:
    void triggered(int tag);

private:
    CommandTable& table_;
    std::map<int, QAction*> actions_;
};

}  // namespace vellumar
