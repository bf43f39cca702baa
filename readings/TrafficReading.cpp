/*
 * Fills a traffic sample with a single adapter call, which hands out all seven counters together.
 */
#include "readings/TrafficReading.h"

namespace readings {

bool ReadTraffic(CWlanAdapter& adapter, TrafficSample& sample)
{
    return adapter.GetTrafficStatistics(&sample.bytesSent, &sample.bytesReceived, &sample.sentOk, &sample.sendErrors,
                                        &sample.receivedOk, &sample.receivedGood, &sample.receiveErrors) != FALSE;
}

} // namespace readings
