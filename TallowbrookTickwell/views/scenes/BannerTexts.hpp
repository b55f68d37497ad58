#pragma once

#include <QString>
#include <optional>

// What the Scenes tab's live banners say, as plain functions of the model and the language flag.
namespace tickwell::BannerTexts {

// Whole seconds until `due` at `now` (both on the scene scheduler's clock), rounded up; never
// below 0.
int countdownSeconds(double due, double now);
// "m:ss": 5 s is "0:05", 65 s "1:05".
QString countdownText(int seconds);

QString sessionMessage();
QString keepSessionTitle();
QString keepSessionHelp();

// The countdown line around its time: "Scene 12 (Intro) in" before it; in Estonian "Stseen
// 12 (Intro)" before and "pärast" after it.
QString delayLead(const QString& sceneLabel);
std::optional<QString> delayTrail();
QString dontCallTitle();
QString dontCallHelp();

QString catchUpMessage(const QString& sceneLabel);
QString sendSceneTitle(const QString& sceneLabel);

}  // namespace tickwell::BannerTexts
