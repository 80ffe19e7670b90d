/*
 * Prepares a Program with the test settings and temporary folder, and adds monitor rows the way
 * the program's own paths would leave them.
 */
#include "tests/support/program_test.h"

#include "app/device_rows.h"
#include "protocol/message.h"

namespace tamblor::testing {

void ProgramTest::SetUp() {
    program.settings.managerId = kTestManagerId;
    program.settings.setBasePort(kTestBasePort);
    program.settingsDirectory = folder.path();
    program.prepareLists();
    program.openEndpoints();
    ASSERT_TRUE(ui.boxes().empty());
}

int ProgramTest::watchAddress(uint32_t address, bool answered) {
    DeviceRecord r{};
    SetFieldText(r.ipText, DottedText(address));
    r.ipAddress = address;
    r.statusImage = kNoStatusImage;
    r.replied = answered ? 1 : 0;
    // The record goes at index monitorCount(), and that index is returned.
    const int slot = lists.monitorCount();
    lists.monitor[slot] = r;
    RefreshMonitorRow(lists, slot);
    return slot;
}

}  // namespace tamblor::testing
