#pragma once
// Every sound effect of the game, synthesised. Each returns the finished, normalised
// mono sound; loops come back already closed (their last sample flows into the first).
#include "Dsp.h"

namespace assetgen::audio::sfx {

// Interface (SfxInterface.cpp)
Mono uiClick();     // any image button
Mono buttonPress(); // the hero presses a gate button
Mono swipeWhoosh(); // the world carousel is dragged

// The hero's own moves and ends (SfxHero.cpp)
Mono landing();
Mono wallKnock();
Mono gumSquish();
Mono springBoing(); // jump pad
Mono teleport();
Mono deathBurst();   // spikes, rocket
Mono deathElectro(); // a short sputtering zap
Mono deathWater();

// Level hazards; the loops (SfxHazards.cpp)
Mono electricLoop(int variant); // 0..4
Mono beltLoop();
Mono rocketLoop();
Mono heatLoop();
Mono waterLoop();
Mono iceShatter(int variant); // 0..2
Mono rocketExplosion();

// Rewards (SfxRewards.cpp)
Mono diamondChime();
Mono finishFanfare();
Mono finalDiamond(int n); // 1..3, rising
Mono giftReveal();
Mono worldUnlock();

} // namespace assetgen::audio::sfx
