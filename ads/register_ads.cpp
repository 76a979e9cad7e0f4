/*
 * Adds the advert bridge to the registrar under the name "AndroidTool".
 */
#include "ads/register_ads.h"

#include "ads/android_tool.h"

namespace sr {

void register_ads_behaviours(BehaviourRegistrar& registrar) { registrar.add<AndroidTool>("AndroidTool"); }

}  // namespace sr
