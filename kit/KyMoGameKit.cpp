#include "kit/KyMoGameKit.h"

// Kept out of the header so the table there stays readable. Compact on purpose: the texts are
// compared and shipped as they are.
const char* const KyMoGameKit::default_levels_from_launchcer =
    R"({"houses":[{"level":1,"walls":["Walls/4x4/1","Walls/4x5/12","Walls/4x4/filled/1","Walls/4x5/filled/2"]}]})";
const char* const KyMoGameKit::default_banned_walls = R"({"banned_walls":[]})";
