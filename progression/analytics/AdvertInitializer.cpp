/*
 * Asks the platform for the advertising identifier when the component is created and hands the
 * answer to the analytics.
 */
#include "progression/analytics/AdvertInitializer.h"

#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/services/AdvertisingId.h"
#include "progression/analytics/VelkorAnalytics.h"

void AdvertInitializer::OnCreate()
{
    Platform::Ref<AdvertInitializer> self(this);
    Platform::AdvertisingId::Request([self](const std::string& id, bool, const std::string& error) {
        AdvertInitializer* me = self.Get();
        if (!me) return; // gone before the platform answered
        me->answered = true;
        me->advertisingId = id;
        if (id.empty() && !error.empty()) Platform::Log::Info("[AdvertInitializer] " + error);
        // Also runs with an empty id, so the analytics call follows a refusal as well as a
        // success.
        VelkorAnalytics::SetUserInfo(id, -1, VelkorAnalytics::Gender::Unknown);
    });
}
