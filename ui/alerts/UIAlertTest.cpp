/*
 * Turns the flag into one alert request, clearing it first so it fires once.
 */
#include "ui/alerts/UIAlertTest.h"

#include "ui/alerts/UIAlertManager.h"

void UIAlertTest::OnUpdate()
{
    if (!test) return;
    test = false;
    if (UIAlertManager* manager = UIAlertManager::Instance()) manager->Alert("Alerts", UIAlertBehaviour::Flash, "COMBO!");
}
