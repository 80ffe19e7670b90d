#pragma once
// Poll accounting: a watched switch that has not replied since the last
// accounting has missed one more poll.
#include "protocol/device_tables.h"

namespace tamblor {

// Before each poll or unicast set request to record `slot`.
void AccountPoll(DeviceTable& monitor, int slot);
// Before every broadcast the watched switches also receive (discovery,
// broadcast set requests): every slot up to the first without an address text.
void AccountAllPolls(DeviceTable& monitor);

}  // namespace tamblor
