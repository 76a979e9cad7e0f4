#pragma once
// Every behaviour class of the game logic, registered by name.
namespace sr {

class BehaviourRegistry;

void register_game_behaviours(BehaviourRegistry& registry);

}  // namespace sr
