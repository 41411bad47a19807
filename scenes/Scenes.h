#pragma once
namespace haulage {

class Engine;

// Registers every scene builder with its build index and name.
void RegisterScenes();
// Adds the engine subsystems the game's scenes rely on (physics, input, UI, audio, and
// the renderer when windowed).
void AddGameSubsystems(Engine& engine, bool windowed);

}  // namespace haulage
