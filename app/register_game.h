#pragma once
// Every behaviour class of the game logic, registered by name.
namespace sr {

class BehaviourRegistrar;

void register_game_behaviours(BehaviourRegistrar& registrar);

}  // namespace sr
