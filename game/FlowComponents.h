#pragma once
// Registers the loading scene's controller and the screen fader with their fields. Idempotent.
void registerFlowComponents();
