/*
 * Adds the scene set-up behaviours to the registrar, each under a string spelled exactly like its
 * class, lower-case first letters included, as in rotateOther and childWalk. A new behaviour needs
 * both its include and its add call here to be registered by this function.
 */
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

void register_scene_setup_behaviours(BehaviourRegistrar& registrar) {
    registrar.add<CarChange3>("CarChange3");
    registrar.add<CarCameraManager>("CarCameraManager");
    registrar.add<ChangeMap>("ChangeMap");
    registrar.add<CarChange>("CarChange");
    registrar.add<CarChange2>("CarChange2");
    registrar.add<SkyboxChange>("SkyboxChange");
    registrar.add<RainChange>("RainChange");
    // The shared base ControlSchemeSwitch has no entry: controls() is pure virtual there, so it
    // can't be instantiated. Its two concrete subclasses are added instead.
    registrar.add<Custom_Change_Controller>("Custom_Change_Controller");
    registrar.add<CustomControls>("CustomControls");
    registrar.add<CustomButton>("CustomButton");
    registrar.add<HornButton>("HornButton");
    registrar.add<rotateOther>("rotateOther");
    registrar.add<childWalk>("childWalk");
    registrar.add<SoundManager>("SoundManager");
}

}  // namespace sr
