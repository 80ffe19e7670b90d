#include "protocol/polling.h"

namespace tamblor {

void AccountPoll(DeviceTable& monitor, int slot) {
    DeviceRecord& record = monitor[slot];
    if (record.replied == 1) {
        record.replied = 0;
        record.missedPolls = 0;
    } else {
        ++record.missedPolls;
    }
}

void AccountAllPolls(DeviceTable& monitor) {
    for (DeviceRecord& record : monitor) {
        if (FieldText(record.ipText).empty()) break;
        if (record.replied == 1) {
            record.replied = 0;
            record.missedPolls = 0;
        } else {
            record.replied = 0;
            ++record.missedPolls;
        }
    }
}

}  // namespace tamblor
