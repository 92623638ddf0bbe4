#pragma once
// Process-wide counters of the entity operations, shared by every board of
// the process and used on the board's thread only.

namespace crest::ink {

// Number of the last undoable clear.
extern int g_nClearStep;
// Left by EraseAt: how many live entities it tested; -1 when not set.
extern int g_nEraseProbe;
// Corners a new polygon takes; a polygon read from a document sets it.
extern int g_nPolygonSides;

}  // namespace crest::ink
