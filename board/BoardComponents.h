#pragma once
// Registers the wall board's component types with their fields, so wall layouts can name them.
void registerBoardComponents();
