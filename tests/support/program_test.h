#pragma once
// A fresh Program on the in-memory network, with a virtual clock, a
// recording user interface and a temporary settings folder: the base of the
// engine's unit tests.
#include <gtest/gtest.h>

#include "app/program.h"
#include "tests/support/fake_network.h"
#include "tests/support/recording_ui.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_scheduler.h"

namespace tamblor::testing {

inline constexpr uint32_t kTestManagerId = 0x5A524E01;
inline constexpr uint16_t kTestBasePort = 15000;
inline constexpr uint16_t kTestSwitchPort = kTestBasePort + 2;

class ProgramTest : public ::testing::Test {
protected:
    // Settings as a define.ecf of kTestManagerId and kTestBasePort gives
    // them, both lists prepared and both endpoints open.
    void SetUp() override;

    // A monitor record for `address` as typed in (never answered) or as
    // moved from the discovery list (answered), with its row; its slot.
    int watchAddress(uint32_t address, bool answered = false);

    TempDir folder;
    FakeNetwork net{kTestSwitchPort};
    RecordingUi ui;
    VirtualScheduler clock;
    Program program{net, ui, clock};
    DeviceLists& lists = *program.lists;
};

}  // namespace tamblor::testing
