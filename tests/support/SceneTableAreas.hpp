#pragma once

#include "app/controller/Controller.hpp"
#include "views/scenes/SceneTable.hpp"

namespace tickwell {

// What a scene table takes, from the Controller a test made, as the Scenes tab hands it over.
inline SceneTable::Areas sceneTableAreas(Controller& controller) {
    return {.scenes = controller.scenes(),
            .io = controller.inputsOutputs(),
            .showFiles = controller.showFiles(),
            .rowCommits = controller.rowCommits(),
            .prompts = controller.prompts(),
            .viewSettings = controller.viewSettings()};
}

}  // namespace tickwell
