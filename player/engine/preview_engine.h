#pragma once
// The engine behind the interface that the window's PreviewPlayer uses.

#include "player/previewengine.h"

// The process's engine: made on the first call, never destroyed.
PreviewEngine *processPreviewEngine();
