#pragma once

#include <Mirevan/GeneralEntities/MainScene/MainSceneUserAction.h>

#include <string>

namespace mirevan {

// A hosted screen that acts on the bottom bars: the main scene hands it the panel's actions while it
// is the top screen.
class MainSceneBottomControlPanelActionsHandler {
public:
    virtual ~MainSceneBottomControlPanelActionsHandler() = default;

    virtual void handle(const MainScene::UserAction& action) = 0;
    virtual void inputHeightDidChange(double height) = 0;
    virtual void inputTextDidChange(const std::string& text) = 0;
};

}  // namespace mirevan
