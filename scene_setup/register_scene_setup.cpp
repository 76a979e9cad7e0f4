#include "scene_setup/register_scene_setup.h"

#include "scene_setup/car_camera_manager.h"
#include "scene_setup/car_change.h"
#include "scene_setup/car_change2.h"
#include "scene_setup/car_change3.h"
#include "scene_setup/change_map.h"
#include "scene_setup/child_walk.h"
#include "scene_setup/custom_button.h"
#include "scene_setup/custom_change_controller.h"
#include "scene_setup/custom_controls.h"
#include "scene_setup/horn_button.h"
#include "scene_setup/rain_change.h"
#include "scene_setup/rotate_other.h"
#include "scene_setup/skybox_change.h"
#include "scene_setup/sound_manager.h"

namespace sr {

void register_scene_setup_behaviours(BehaviourRegistry& registry) {
    registry.add<CarChange3>("CarChange3");
    registry.add<CarCameraManager>("CarCameraManager");
    registry.add<ChangeMap>("ChangeMap");
    registry.add<CarChange>("CarChange");
    registry.add<CarChange2>("CarChange2");
    registry.add<SkyboxChange>("SkyboxChange");
    registry.add<RainChange>("RainChange");
    registry.add<Custom_Change_Controller>("Custom_Change_Controller");
    registry.add<CustomControls>("CustomControls");
    registry.add<CustomButton>("CustomButton");
    registry.add<HornButton>("HornButton");
    registry.add<rotateOther>("rotateOther");
    registry.add<childWalk>("childWalk");
    registry.add<SoundManager>("SoundManager");
}

}  // namespace sr
