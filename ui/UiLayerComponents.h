#pragma once
// Registers the menu, HUD, level-complete, settings and exit layers, the two-state looks, the
// scale compensators, the button effects and the level composers, so scenes can name them and
// bind their controls to the public handlers. Idempotent.
void registerUiLayerComponents();
