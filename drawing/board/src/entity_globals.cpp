/*
 * Defines process-wide state shared by the lists, documents and clear steps.
 */
#include "drawing/board/entity_globals.h"

namespace crest::ink {

int g_nClearStep = 0;
int g_nEraseProbe = -1;
int g_nPolygonSides = 3;

}  // namespace crest::ink
