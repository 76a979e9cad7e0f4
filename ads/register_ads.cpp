#include "ads/register_ads.h"

#include "ads/android_tool.h"

namespace sr {

void register_ads_behaviours(BehaviourRegistry& registry) { registry.add<AndroidTool>("AndroidTool"); }

}  // namespace sr
