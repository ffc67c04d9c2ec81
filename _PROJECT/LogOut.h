// The sign-out screen "LogoutScene", reached from a level map: sign out, go back to the map,
// switch to the stage picker, or quit. Signing out forgets the remembered name and password
// only: the user's files, token, offline sign-in and the offline queue stay on the device.
#pragma once
#include "_PROJECT/SpriteAtlas.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

#include <memory>

namespace Quendle::Container {

class LogOut final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Ui::Image> backgroundImage;
    Engine::Ref<Engine::Ui::Image> logOutAvatar;
    std::shared_ptr<SpriteAtlas> iconAtlas;        // "map_avatar_stage{n}"
    std::shared_ptr<SpriteAtlas> backgroundAtlas;  // "map{n}_bg"
    int stage = 0;

    void Start() override;
    void OnLogOutClicked();
    void OnExitClicked();
    void OnBackPressed();
    void OnSwitchGradesPressed();

private:
    bool leaving_ = false;
};

}  // namespace Quendle::Container
