#pragma once
// "Trap information": the traps kept since start-up or the last "Clear all".
// The list is built once on opening; traps arriving while it is open go to
// the table only.
#include "platform/dialog_view.h"
#include "platform/list_model.h"
#include "protocol/traps.h"

namespace tamblor {

enum TrapColumn { kTrapStatus, kTrapTime, kTrapIp, kTrapEvent, kTrapBlank, kTrapColumnCount };

class TrapInfoDialog final : public DialogLogic {
public:
    // `sortAscending` is the program's flag, shared by every opening.
    TrapInfoDialog(TrapTable& traps, bool& sortAscending) : traps_(traps), sortAscending_(sortAscending) {}

    void init(DialogView& view) override;
    void command(int id) override;
    void listNotify(int listId, const ListNotify& notify) override;

    [[nodiscard]] const ListModel& list() const { return list_; }

private:
    void markFirstSelectedRead();
    void clearAll();
    void sortBy(int column);

    TrapTable& traps_;
    bool& sortAscending_;
    ListModel list_;
};

}  // namespace tamblor
