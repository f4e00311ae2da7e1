/*
 * Defines the engine's shared globals, starting with no stop request, repair off and an empty log
 * that takes its full capacity.
 */
#include "EngineState.h"

int PlacementDepth = 0;
int DepthLimit = 0;
int StopKey = 0;
bool RepairEnabled = false;
TUndoLog UndoLog;
int UndoLogLimit = UndoLogCapacity;
TMelangeObj MelangeOrder;
TWorkCounters WorkCounters;
std::function<void()> ProcessMessagesHook;
