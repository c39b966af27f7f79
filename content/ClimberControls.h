/*
 * Fills a climber controller's public fields from the scene's parts and the course values, then
 * binds the arrow buttons to its operations by name; the parts and the templates R1 to R5 are
 * looked up, not made, so they must exist first.
 */
#pragma once
// Wiring shared by the two climber controllers: their body (climber/ClimberBody.h) takes the same
// hands (speeds, jump, rays, rocket templates) and answers the same on-screen direction buttons.
#include "climber/ClimberBody.h"
#include "content/CourseValues.h"
#include "content/Interface.h"
#include "content/OyunValues.h"
#include "content/SceneParts.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/physics/Physics.h"

namespace roket {

// Searches direct children only, and the first one of that name settles the answer, even if it
// carries no Button.
inline Button* childButton(SceneObject& parent, const char* name) {
    for (SceneObject* c : parent.children())
        if (c->name() == name) return c->get<Button>();
    return nullptr;
}

inline void wireClimberController(climber::ClimberBody& controller, Scene& scene, OyunParts& parts) {
    using namespace oyun;
    controller.oyunYonet = parts.manager;
    controller.Animasyoncu = parts.climberAnimator;
    controller.KameraShakeIcin = parts.cameraShake;
    controller.speed = kRunSpeed;
    // Over one 0.02 s step on a mass of 1, 175 gives 3.5 units a second.
    controller.ziplamaGucu = kJumpForce;
    controller.WhatIsLadder = layerBit(kLayerLadder);
    controller.WhatIsLadderBitis = layerBit(kLayerLadderEnd);
    // With the end's band of about 0.011 this reaches 0.036, enough to hold climbs up to about 1.8
    // a second.
    controller.distance = kRayLength;
    controller.kamera = parts.camera;
    controller.Karakter = parts.climber;
    controller.R1 = scene.findTemplate("R1");
    controller.R2 = scene.findTemplate("R2");
    controller.R3 = scene.findTemplate("R3");
    controller.R4 = scene.findTemplate("R4");
    controller.R5 = scene.findTemplate("R5");
    // Without this button the controller's field keeps its earlier value and nothing is bound.
    if (Button* right = childButton(*parts.arrows, "SagButonu")) {
        bind(*right, controller, "SagaGitme");
        controller.sagButonu = &right->object();
    }
    if (Button* left = childButton(*parts.arrows, "SolButonu")) {
        bind(*left, controller, "SolaGitme");
        controller.solButonu = &left->object();
    }
}

}  // namespace roket
