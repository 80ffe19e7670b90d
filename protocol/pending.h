#pragma once
// Values of operations still under way, read by the dispatcher.
#include <cstdint>

#include "protocol/device_record.h"

namespace tamblor {

// Which settings dialog was opened last; decides the text of result code 2.
enum SettingsDialogKindValue : int32_t {
    kNoSettingsDialog = 0,
    kPasswordChangeDialog = 1,
    kConfigurationDialog = 2,
    kFirmwareDialog = 3,
};

struct PendingOperations {
    int32_t settingsDialogKind = kNoSettingsDialog;
    char pendingSetMac[16]{};  // the switch whose set request awaits its reply
    uint32_t pendingSetIp = 0;
    DeviceRecord upgradeTarget{};
    char imagePath[128]{};
    int32_t triggerAcknowledged = 0;
    int32_t upgradeSeen = 0;
    uint32_t transferredBytes = 0;
};

// Clears the targets of pending set and upgrade requests and the transfer
// count; the settings dialog kind and upgradeSeen are left as they are.
void ClearPendingOperations(PendingOperations& pending);

}  // namespace tamblor
